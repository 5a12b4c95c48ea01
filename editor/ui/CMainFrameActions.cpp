// The main window's menus, tool bar and keys, built from the action table,
// and the one handler that runs them.
#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "AtomicFile.h"
#include "C3DGLView.h"
#include "CEditGLView.h"
#include "CMainFormView.h"
#include "CMainFrame.h"
#include "CSelectionFormView.h"
#include "CheckListPanel.h"
#include "EditorControlIds.h"
#include "EditorForms.h"
#include "FormFields.h"
#include "FormPanel.h"
#include "GLPane.h"
#include "Item.h"
#include "LevelClipboard.h"
#include "LockKeys.h"
#include "MainFrameShared.h"
#include "OutlinerPanel.h"
#include "PlacedNode.h"
#include "PlayProcess.h"
#include "TextureDialog.h"
#include "Wall.h"

using namespace mainframe;

namespace {

// The desktop's number of a standard command, else the action's own.
int wxIdOf(const EditorAction& action) {
    switch (action.standard) {
        case StandardCommand::New:
            return wxID_NEW;
        case StandardCommand::Open:
            return wxID_OPEN;
        case StandardCommand::Save:
            return wxID_SAVE;
        case StandardCommand::SaveAs:
            return wxID_SAVEAS;
        case StandardCommand::Undo:
            return wxID_UNDO;
        case StandardCommand::Redo:
            return wxID_REDO;
        case StandardCommand::Cut:
            return wxID_CUT;
        case StandardCommand::Copy:
            return wxID_COPY;
        case StandardCommand::Paste:
            return wxID_PASTE;
        case StandardCommand::About:
            return wxID_ABOUT;
        case StandardCommand::None:
            break;
    }
    // The recent files entry takes the first number of the range that onMenu() maps to recent
    // files; other actions without a standard command keep the id from the table.
    return action.recentFiles ? int(kRecentFirst) : action.id;
}

// A menu entry's text: its label and the key the menu shows.
wxString menuText(const EditorAction& action) {
    wxString text = wxString::FromUTF8(action.label);
    // wxWidgets reads what follows the tab as the entry's accelerator, so these keys need no place
    // in the accelerator table.
    if (!action.key.empty()) text += "\t" + wxString::FromUTF8(action.key);
    return text;
}

// Does a text field's part of an action when a field has the focus; false
// when the action is to run instead.
bool actOnText(TextFieldUse use, wxTextCtrl& text) {
    switch (use) {
        case TextFieldUse::None:
            return false;
        case TextFieldUse::Cut:
            text.Cut();
            return true;
        case TextFieldUse::Copy:
            text.Copy();
            return true;
        case TextFieldUse::Paste:
            text.Paste();
            return true;
        case TextFieldUse::Undo:
            // With nothing to undo in the field, the key falls through to the action itself; Redo
            // below does the same.
            if (!text.CanUndo()) return false;
            text.Undo();
            return true;
        case TextFieldUse::Redo:
            if (!text.CanRedo()) return false;
            text.Redo();
            return true;
        case TextFieldUse::SelectAll:
            text.SelectAll();
            return true;
        case TextFieldUse::ToStart:
            text.SetInsertionPoint(0);
            return true;
        case TextFieldUse::SelectToStart:
            text.SetSelection(0, text.GetInsertionPoint());
            return true;
    }
    return false;
}

}  // namespace

// Fills actions_ from the table and makes each menu when the first action that names it comes up.
// It has to run before buildToolBar(), showHistory() and actionOf() are of use, since they all
// read actions_.
void CMainFrame::buildMenus() {
    actions_ = editorActions(*this);
    std::map<std::string, wxMenu*> menus;
    auto* bar = new wxMenuBar;
    auto menuAt = [&](const std::string& path) {
        // The lookup leaves a null entry for a path not seen before, which is filled just below;
        // later actions with the same path get the same menu.
        if (wxMenu* menu = menus[path]) return menu;
        auto* menu = new wxMenu;
        menus[path] = menu;
        const auto& all = editorMenus();
        auto found = std::find_if(all.begin(), all.end(),
                                  [&](const EditorMenu& m) { return m.path == path; });
        // A path that editorMenus() does not list still gets a menu, titled with the path itself.
        const wxString title = wxString::FromUTF8(found != all.end() ? found->title : path);
        const wxString help = wxString::FromUTF8(found != all.end() ? found->help : "");
        // A path with a slash is a submenu: "A/B" is hung under the menu stored as "A". That
        // parent must be in the map by now, or the pointer used below is null.
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            bar->Append(menu, title);
        else
            menus[path.substr(0, slash)]->AppendSubMenu(menu, title, help);
        return menu;
    };
    std::vector<wxAcceleratorEntry> keys;
    for (const EditorAction& action : actions_) {
        const int id = wxIdOf(action);
        // The extra keys are taken before the test for a menu, so an action that appears in no
        // menu can still be run by key.
        for (const std::string& key : action.moreKeys) {
            wxAcceleratorEntry entry;
            if (entry.FromString(wxString::FromUTF8(key))) {
                // FromString() gives the flags and key code; the id is set here so that the key
                // sends the same command as the menu entry and reaches onMenu().
                entry.Set(entry.GetFlags(), entry.GetKeyCode(), id);
                keys.push_back(entry);
            }
        }
        if (action.menu.empty()) continue;
        const size_t slash = action.menu.rfind('/');
        // Makes the parent first, as menuAt() relies on it. This goes one level up: for "A/B/C" it
        // asks for "A/B", so "A" must come from an earlier action.
        if (slash != std::string::npos) menuAt(action.menu.substr(0, slash));
        wxMenu* menu = menuAt(action.menu);
        if (action.separatorBefore) menu->AppendSeparator();
        if (action.recentFiles) {
            fileMenu_ = menu;
            continue;  // showRecentFiles() puts them here
        }
        const wxString help = wxString::FromUTF8(action.help);
        if (action.check)
            menu->AppendCheckItem(id, menuText(action), help);
        else
            menu->Append(id, menuText(action), help);
        // showHistory() looks up both Undo and Redo in this menu and does not test it for null, so
        // the table must put the two in one menu.
        if (action.standard == StandardCommand::Undo) editMenu_ = menu;
    }
    wxConfigBase* config = wxConfigBase::Get();
    // The file history loads from the config's current path. It is set back to the root afterwards
    // so that later relative keys are not looked up in this section.
    config->SetPath(kRecentSection);
    recentFiles_.Load(*config);
    config->SetPath("/");
    // Has to follow the loop, which finds fileMenu_, and the loading of the list.
    showRecentFiles();
    SetMenuBar(bar);
    showHistory();
    // Keys beyond those the menus show.
    SetAcceleratorTable(wxAcceleratorTable(int(keys.size()), keys.data()));
}

// Takes the actions that have an icon, in order of toolPlace. The tools carry the same ids as the
// menu entries, so onMenu() and onUpdateUI() serve both.
void CMainFrame::buildToolBar() {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_DOCKABLE);
    bar->SetToolBitmapSize(wxSize(16, 16));
    auto picture = [this](const std::string& icon) {
        static const std::map<std::string, wxArtID> art = {
            {"art:new", wxART_NEW},        {"art:open", wxART_FILE_OPEN},
            {"art:save", wxART_FILE_SAVE}, {"art:cut", wxART_CUT},
            {"art:copy", wxART_COPY},      {"art:paste", wxART_PASTE},
            {"art:help", wxART_HELP},      {"art:report", wxART_REPORT_VIEW},
        };
        auto stock = art.find(icon);
        if (stock != art.end())
            return wxArtProvider::GetBitmap(stock->second, wxART_TOOLBAR, wxSize(16, 16));
        wxImage image;
        // A picture that does not load is replaced by a blank one of the same size, so the tool
        // keeps its place and still works.
        if (!image.LoadFile(resFile(icon.c_str()), wxBITMAP_TYPE_PNG)) image = wxImage(16, 16);
        return wxBitmap(image);
    };
    std::vector<const EditorAction*> tools;
    for (const EditorAction& action : actions_)
        if (!action.icon.empty()) tools.push_back(&action);
    // The sort is stable: tools with equal places stay in the order of the action table.
    std::stable_sort(tools.begin(), tools.end(), [](const EditorAction* a, const EditorAction* b) {
        return a->toolPlace < b->toolPlace;
    });
    for (size_t i = 0; i < tools.size(); ++i) {
        const EditorAction& tool = *tools[i];
        // The tens of toolPlace form the groups: 12 and 15 both give 1 and stand together, while
        // 15 and 21 give 1 and 2 and get a separator between them.
        if (i > 0 && tools[i - 1]->toolPlace / 10 != tool.toolPlace / 10) bar->AddSeparator();
        const int id = wxIdOf(tool);
        bar->AddTool(id, wxString::FromUTF8(tool.toolLabel), picture(tool.icon),
                     wxString::FromUTF8(tool.toolTip), tool.check ? wxITEM_CHECK : wxITEM_NORMAL);
        // The status prompt of a tool is its menu entry's help text.
        bar->SetToolLongHelp(id, wxString::FromUTF8(tool.help));
    }
    // Tools added to the bar show up once it is realized, so this comes after the last one.
    bar->Realize();
}

void CMainFrame::showHistory() {
    for (const EditorAction& action : actions_) {
        const bool undo = action.standard == StandardCommand::Undo;
        if (!undo && action.standard != StandardCommand::Redo) continue;
        const std::string step = undo ? doc_.history().undoName() : doc_.history().redoName();
        wxString text = wxString::FromUTF8(action.label);
        // With a step named "Move", the label "Undo" becomes "Undo Move"; with no step to take,
        // the plain label stays.
        if (!step.empty()) text += " " + wxString::FromUTF8(step);
        text += "\t" + wxString::FromUTF8(action.key);
        const int id = wxIdOf(action);
        // The label is set only when it differs, so repeated calls leave an unchanged menu alone.
        if (editMenu_->GetLabel(id) != text) editMenu_->SetLabel(id, text);
    }
}

const EditorAction* CMainFrame::actionOf(int id) const {
    // An action without a run function is passed over, which lets its id go on to the later cases
    // in onMenu(). The pointer returned points into actions_ and lasts until that is filled again.
    for (const EditorAction& action : actions_)
        if (wxIdOf(action) == id && action.run) return &action;
    return nullptr;
}

// Tries the action table first, then the recent files, then the active pane; a command none of
// them takes is skipped so that wxWidgets looks for another handler.
void CMainFrame::onMenu(wxCommandEvent& e) {
    const int id = e.GetId();
    if (const EditorAction* action = actionOf(id)) {
        // In a text field the keys of text keep their meaning there.
        if (auto* text = dynamic_cast<wxTextCtrl*>(FindFocus()))
            if (actOnText(action->textField, *text)) return;
        action->run();
        // The action may have closed the window, as exit() does through Close(); a frame being
        // deleted is not repainted.
        if (!IsBeingDeleted()) repaintPanes();
        return;
    }
    if (id >= kRecentFirst && id < kRecentFirst + kRecentCount) {
        openRecentFile(size_t(id - kRecentFirst));
        return;
    }
    // The panes' popup menus.
    if (CGLView* view = activeGLView()) {
        if (view->onCommand(id)) {
            repaintPanes();
            return;
        }
    }
    e.Skip();
}

void CMainFrame::onUpdateUI(wxUpdateUIEvent& e) {
    const EditorAction* action = actionOf(e.GetId());
    // Ids without a state function are left to the default handling, so their entries keep the
    // state they have.
    if (!action || !action->state) {
        e.Skip();
        return;
    }
    // The clipboard's entries follow a text field that has the focus.
    auto* text = dynamic_cast<wxTextCtrl*>(FindFocus());
    if (text && action->textField == TextFieldUse::Cut) return e.Enable(text->CanCut());
    if (text && action->textField == TextFieldUse::Copy) return e.Enable(text->CanCopy());
    if (text && action->textField == TextFieldUse::Paste) return e.Enable(text->CanPaste());
    // An empty result leaves the entry as it was. Undo, Redo and the other text uses come here
    // even when a text field has the focus.
    if (std::optional<CommandState> state = action->state()) {
        e.Enable(state->enabled);
        if (action->check) e.Check(state->checked);
    }
}

// --- ActionHost -------------------------------------------------------------------

void CMainFrame::newFile() {
    // A false answer means the user cancelled, and the level stays open.
    if (askToSave()) newLevel();
}

void CMainFrame::openFile() {
    // The file first; the question about the level open now comes once
    // there is one to take its place.
    const std::string path = formfields::chooseLevelFile(*this, true, doc_.folders.levels());
    // An empty path ends it before the question is asked; cancelling the question leaves the open
    // level in place.
    if (!path.empty() && askToSave()) openLevel(wxString::FromUTF8(path));
}

void CMainFrame::toggleToolBar() {
    GetToolBar()->Show(!GetToolBar()->IsShown());
    // Has the frame lay itself out again, so the panes take up or give back the bar's space.
    SendSizeEvent();
}

bool CMainFrame::toolBarShown() {
    return GetToolBar() && GetToolBar()->IsShown();
}

void CMainFrame::toggleStatusBar() {
    GetStatusBar()->Show(!GetStatusBar()->IsShown());
    SendSizeEvent();
}

bool CMainFrame::statusBarShown() {
    return GetStatusBar() && GetStatusBar()->IsShown();
}

void CMainFrame::switchPane(int step) {
    // Adding kPaneCount keeps the remainder from going negative on a step back: from pane 0 with
    // step -1, (0 - 1 + 4) % 4 is 3, the last pane. Steps below -kPaneCount are not covered.
    const int next = (activePane_ + step + kPaneCount) % kPaneCount;
    setActivePane(next);
    // The order must match PaneIndex, as next indexes both.
    wxWindow* panes[] = {editPane_, previewPane_, levelPanel_, selectionPanel_};
    panes[next]->SetFocus();
}

CEditGLView& CMainFrame::planView() {
    // editView_ must have been created before the first call.
    return *editView_;
}
