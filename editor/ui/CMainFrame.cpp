#include "CMainFrame.h"

#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "AtomicFile.h"
#include "C3DGLView.h"
#include "CEditGLView.h"
#include "CMainFormView.h"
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
#include "SidePanel.h"
#include "TextureDialog.h"
#include "Wall.h"

using namespace mainframe;

namespace {

// "Level Map Files (*.xml)|*.xml||" -> "Level Map Files (*.xml)|*.xml"
wxString wildcard(const std::string& filter) {
    std::string w = filter;
    while (!w.empty() && w.back() == '|') w.pop_back();
    return wxString::FromUTF8(w);
}

}  // namespace

CMainFrame::CMainFrame(const GameFolders& folders)
    : wxFrame(nullptr, wxID_ANY, kProgram),
      animationTimer_(this, kAnimationTimer),
      backupTimer_(this, kBackupTimer) {
    doc_.folders = folders;
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxCURHandler);
    // Nine tenths of the desktop, up to 1600 x 1200.
    const wxRect desktop = wxGetClientDisplayRect();
    SetSize(
        wxSize(std::min(1600, desktop.width * 9 / 10), std::min(1200, desktop.height * 9 / 10)));
    Centre();
    wxImage icon;
    if (icon.LoadFile(resFile("tool_item.png"), wxBITMAP_TYPE_PNG)) {
        wxBitmap bitmap(icon.Scale(32, 32, wxIMAGE_QUALITY_HIGH));
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(bitmap);
        SetIcon(frameIcon);
    }
    buildMenus();
    buildToolBar();
    wxStatusBar* bar = CreateStatusBar(kFieldCount);
    // The indicators as wide as their longest text with room for the field's
    // frame; the last one also has the size grip beside its text.
    const int indicator = bar->GetTextExtent("SCRL").x + 20;
    const int counts = bar->GetTextExtent("99 errors, 99 warnings").x + 20;
    const int pointer = bar->GetTextExtent("x -1000.00  z -1000.00").x + 20;
    const int widths[] = {-1,        pointer,   counts,
                          indicator, indicator, indicator + bar->GetTextExtent("SCRL").y};
    bar->SetStatusWidths(kFieldCount, widths);
    SetStatusText("Ready", 0);
    buildPanes();

    Bind(wxEVT_MENU, &CMainFrame::onMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateUI, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    Bind(wxEVT_TIMER, &CMainFrame::onAnimationTick, this, kAnimationTimer);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { backupTick(); }, kBackupTimer);
    Bind(wxEVT_IDLE, &CMainFrame::onIdle, this);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_SCROLL) lockKeys_.scrollLockPressed();
        e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        CallAfter([this] {
            applySplitRule();
            CallAfter([this] { recordControls(); });
        });
    });
}

CMainFrame::~CMainFrame() {
    animationTimer_.Stop();
    if (game_) game_->forget();
    // The preview gives back the level's GL textures and lists in its own context.
    if (previewPane_) previewPane_->makeCurrent();
    previewView_.reset();
    editView_.reset();
    levelForm_.reset();
    selectionForm_.reset();
}

void CMainFrame::buildPanes() {
    side_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxSP_LIVE_UPDATE | wxSP_3DSASH);
    side_->SetMinimumPaneSize(10);
    side_->SetSashGravity(0.0);  // the outliner keeps its width
    sidePanel_ = new SidePanel(side_, doc_);
    outliner_ = sidePanel_->outliner();
    outliner_->onChange = sidePanel_->onChange = [this] { updateAllViews(); };
    // The selection form stands at the right, as tall as the window: what is
    // selected shows whole beside the plan.
    main_ = new wxSplitterWindow(side_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxSP_LIVE_UPDATE | wxSP_3DSASH);
    main_->SetMinimumPaneSize(10);
    main_->SetSashGravity(1.0);  // the form keeps its width
    outer_ = new wxSplitterWindow(main_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxSP_LIVE_UPDATE | wxSP_3DSASH);
    outer_->SetMinimumPaneSize(10);
    outer_->SetSashGravity(1.0);  // the check list keeps its height
    rows_ = new wxSplitterWindow(outer_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxSP_LIVE_UPDATE | wxSP_3DSASH);
    checkList_ = new CheckListPanel(outer_);
    checkList_->onChoose = [this](const CSGNode* node) {
        // A finding's node becomes the selection in the outliner and both
        // OpenGL panes.
        if (node && outliner_->chooseNode(node)) return;
        auto* placed = dynamic_cast<PlacedNode*>(const_cast<CSGNode*>(node));
        if (!placed) return;
        doc_.select(placed);
        updateAllViews();
    };
    topRow_ = new wxSplitterWindow(rows_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_LIVE_UPDATE | wxSP_3DSASH);
    for (wxSplitterWindow* s : {rows_, topRow_}) s->SetMinimumPaneSize(10);

    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    editPane_ = new GLPane(topRow_, attributes);
    previewPane_ = new GLPane(topRow_, attributes);
    for (GLPane* pane : {editPane_, previewPane_})
        pane->itemCursorFile = resFile("Item_insert.cur");
    levelPanel_ = new FormPanel(rows_, levelFormControls());
    selectionPanel_ = new FormPanel(main_, selectionFormGroups());
    // The check list takes eight lines, less on a small screen: the forms
    // come first.
    const int lines = std::min(8, std::max(5, wxGetClientDisplayRect().height / 140));
    // The outliner takes 34 characters, less in a small window.
    side_->SplitVertically(sidePanel_, main_,
                           std::min(outliner_->GetCharWidth() * 34, GetClientSize().x / 5));
    main_->SplitVertically(outer_, selectionPanel_, -selectionFormWidth());
    outer_->SplitHorizontally(rows_, checkList_, -checkList_->GetCharHeight() * lines);
    rows_->SplitHorizontally(topRow_, levelPanel_);
    topRow_->SplitVertically(editPane_, previewPane_);

    editView_ = std::make_unique<CEditGLView>(doc_);
    previewView_ = std::make_unique<C3DGLView>(doc_);
    editPane_->setView(editView_.get());
    previewPane_->setView(previewView_.get());
    levelForm_ = std::make_unique<CMainFormView>(doc_, levelPanel_->fields);
    selectionForm_ = std::make_unique<CSelectionFormView>(doc_, selectionPanel_->fields);
    // Pictures chosen under the game's folder are stored from its bin/.
    levelForm_->workingFolder = selectionForm_->workingFolder = doc_.folders.levelFolder;
    selectionForm_->OnInitialUpdate();
    // The selection form shows every new selection, however it was made.
    selectionChanged_ = doc_.selectionDidChange.subscribe([this] {
        outliner_->showSelection();
        selectionForm_->Refresh();
        // Once the form has its new texts in place.
        CallAfter([this] { showSelectionFields(); });
        repaintPanes();
    });

    auto openDialog = [this](PlacedNode* target) {
        if (!target) return;
        auto* dialog = new TextureDialog(this, doc_, *target);
        dialog->onChange = [this] { repaintPanes(); };
        textureDialogs_.push_back(dialog);
        dialog->Bind(wxEVT_DESTROY, [this, dialog](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == dialog)
                textureDialogs_.erase(
                    std::remove(textureDialogs_.begin(), textureDialogs_.end(), dialog),
                    textureDialogs_.end());
            e.Skip();
        });
        dialog->Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
            CallAfter([this] { recordControls(); });
            e.Skip();
        });
        dialog->Show();
        CallAfter([this] { recordControls(); });
    };
    levelPanel_->onCommand = [this, openDialog](int id) {
        setActivePane(kLevelFormPane);
        if (id == levelform::kTextureProperties)
            openDialog(levelForm_->TexturePropertiesTarget());
        else
            levelForm_->Clicked(id);
        repaintPanes();
    };
    selectionPanel_->onCommand = [this, openDialog](int id) {
        setActivePane(kSelectionFormPane);
        if (id == selectionform::kTextureProperties)
            openDialog(selectionForm_->TexturePropertiesTarget());
        else if (id == selectionform::kItemType)
            selectionForm_->ItemTypeChanged();
        else
            selectionForm_->Clicked(id);
        repaintPanes();
    };
    // Tests that drive the window learn where the fields went.
    selectionPanel_->onLayout = [this] { CallAfter([this] { recordControls(); }); };
    // A form becomes the active pane when one of its fields takes the focus.
    levelPanel_->Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
        setActivePane(kLevelFormPane);
        e.Skip();
    });
    selectionPanel_->Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
        setActivePane(kSelectionFormPane);
        e.Skip();
    });
    editPane_->onActivate = [this] { setActivePane(kEditPane); };
    previewPane_->onActivate = [this] { setActivePane(kPreviewPane); };
    editPane_->onChange = [this] { repaintPanes(); };
    previewPane_->onChange = [this] {
        repaintPanes();
        followAnimation();
    };
    splitterReady_ = true;
}

// The selection form as wide as its widest line with room for a scroll
// bar, but never more than two fifths of the window.
int CMainFrame::selectionFormWidth() const {
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, selectionPanel_);
    const int want = selectionPanel_->widestForm() + std::max(scrollBar, 12) + 4;
    return std::min(want, GetClientSize().x * 2 / 5);
}

// The selection form at the right keeps its width; of the rest, the OpenGL
// panes take the upper three fifths, the plan view the left three fifths.
void CMainFrame::applySplitRule() {
    if (!splitterReady_) return;
    main_->SetSashPosition(main_->GetClientSize().x - selectionFormWidth());
    const wxSize client = rows_->GetClientSize();
    rows_->SetSashPosition(client.y * 3 / 5);
    topRow_->SetSashPosition(client.x * 3 / 5);
}

void CMainFrame::setActivePane(int index) {
    activePane_ = index;
}

// A pane too small for the whole selection form scrolls to the fields of
// what was selected: an item's properties, a wall's size, the start's
// heading, or the picture of the floor.
void CMainFrame::showSelectionFields() {
    using namespace selectionform;
    for (int id : {kItemType, kWidth, kAngle, kPositionX, kTexture}) {
        wxWindow* field = selectionPanel_->fields.find(id);
        if (!field || !field->IsEnabled()) continue;
        selectionPanel_->showControl(field);
        // Tests that drive the window learn where the fields went.
        CallAfter([this] { recordControls(); });
        return;
    }
}

GLPane* CMainFrame::glPane(EditorPane pane) const {
    return pane == EditorPane::Edit ? editPane_ : previewPane_;
}

CGLView* CMainFrame::activeGLView() const {
    if (activePane_ == kEditPane) return editView_.get();
    if (activePane_ == kPreviewPane) return previewView_.get();
    return nullptr;
}

void CMainFrame::start(const wxString& path) {
    // Backups left by an editor that did not end well are looked for before
    // anything here could remove them.
    const std::vector<LevelBackup::Recoverable> found = backup_.recoverable();
    if (path.empty() || !openLevel(path)) newLevel();
    Show();
    applySplitRule();
    editPane_->SetFocus();
    // What the opening had to say shows over the window.
    CallAfter([this, found] {
        recordControls();
        std::vector<std::string> messages;
        messages.swap(messagesBeforeShow_);
        for (const std::string& m : messages) showMessage(m);
        offerRecovery(found);
        backupsReady_ = true;
        documentStateChanged();
    });
}

void CMainFrame::onClose(wxCloseEvent& e) {
    if (e.CanVeto() && !askToSave()) {
        e.Veto();
        return;
    }
    saveRecentFiles();
    Destroy();
}

// The clock ticks only while the animation runs, so an idle editor does not
// wake up. When it starts again it goes on from where it stopped: its last
// tick counts as now, as if it had ticked all along.
void CMainFrame::followAnimation() {
    if (doc_.animate == animationTimer_.IsRunning()) return;
    if (doc_.animate) {
        doc_.lastClock = float(secondsNow());
        animationTimer_.Start(kFrameMilliseconds);
    } else {
        animationTimer_.Stop();
    }
}

void CMainFrame::onAnimationTick(wxTimerEvent&) {
    doc_.idleTick(secondsNow());
    previewPane_->Refresh(false);
}

void CMainFrame::onIdle(wxIdleEvent& e) {
    // The lock keys' indicators follow the keyboard; the status bar is
    // written only when one changed.
    const LockKeyStates now = lockKeys_.read();
    if (!keysShown_ || now != *keysShown_) {
        keysShown_ = now;
        SetStatusText(now.caps ? "CAP" : "", kCapsField);
        SetStatusText(now.num ? "NUM" : "", kNumField);
        SetStatusText(now.scroll ? "SCRL" : "", kScrollField);
    }
    // Whatever moved the controls (a resize, a divider, a scrolled form),
    // their places are written once things have settled.
    recordControls();
    e.Skip();
}

void CMainFrame::repaintPanes() {
    editPane_->Refresh(false);
    previewPane_->Refresh(false);
}

// For tests that drive the window from outside: with COILQUEST_EDITOR_CONTROLS
// naming a file, the screen rectangles of the panes and of the controls of the
// forms and texture dialogs are written there, one a line ("selection 1021 x y
// width height"), whenever they may have moved and are not where the file
// says.
void CMainFrame::recordControls() {
    wxString path;
    if (!wxGetEnv("COILQUEST_EDITOR_CONTROLS", &path) || path.empty()) return;
    wxString text;
    auto add = [&text](const char* window, int id, wxWindow* w) {
        if (!w || !w->IsShownOnScreen()) return;
        const wxRect r = w->GetScreenRect();
        text += wxString::Format("%s %d %d %d %d %d\n", window, id, r.x, r.y, r.width, r.height);
    };
    add("edit", 0, editPane_);
    add("preview", 0, previewPane_);
    add("checklist", 0, checkList_);
    add("outline", 0, outliner_);
    // The form panes, and (id 1) how large their forms are: more than the
    // pane shows when they scroll.
    add("levelpane", 0, levelPanel_);
    add("selectionpane", 0, selectionPanel_);
    for (auto [name, panel] :
         {std::pair{"levelpane", levelPanel_}, {"selectionpane", selectionPanel_}})
        text += wxString::Format("%s 1 0 0 %d %d\n", name, panel->GetVirtualSize().x,
                                 panel->GetVirtualSize().y);
    for (const auto& [id, w] : levelPanel_->fields.byId) add("level", id, w);
    for (const auto& [id, w] : selectionPanel_->fields.byId) add("selection", id, w);
    for (TextureDialog* dialog : textureDialogs_)
        for (const auto& [id, w] : dialog->fields().byId) add("texture", id, w);
    if (text.ToStdString() == controlsWritten_) return;
    // Whole or not at all: a reader never sees half a list.
    std::string error;
    if (writeFileAtomically(path.ToStdString(), text.ToStdString(), error))
        controlsWritten_ = text.ToStdString();
}

void CMainFrame::showAbout() {
    wxDialog about(this, wxID_ANY, "About Coilquest Editor");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    wxImage icon;
    if (icon.LoadFile(resFile("tool_item.png"), wxBITMAP_TYPE_PNG))
        sizer->Add(new wxStaticBitmap(&about, wxID_ANY, wxBitmap(icon.Scale(32, 32))), 0, wxALL,
                   12);
    auto* lines = new wxBoxSizer(wxVERTICAL);
    lines->Add(new wxStaticText(&about, wxID_ANY, "Coilquest Editor Version " COILQUEST_VERSION), 0,
               wxBOTTOM, 6);
    lines->Add(new wxStaticText(&about, wxID_ANY, "The level editor of Coilquest"), 0, wxBOTTOM, 6);
    sizer->Add(lines, 1, wxALL, 12);
    auto* ok = new wxButton(&about, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALL | wxALIGN_TOP, 12);
    about.SetSizerAndFit(sizer);
    about.ShowModal();
}

void CMainFrame::showKeys(const std::string& text) {
    wxDialog page(this, wxID_ANY, "Keys of Coilquest Editor", wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* list = new wxTextCtrl(&page, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition,
                                wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    list->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    list->SetMinSize(wxSize(list->GetCharWidth() * 64, list->GetCharHeight() * 24));
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
    auto* ok = new wxButton(&page, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    page.SetSizerAndFit(sizer);
    page.CentreOnParent();
    page.ShowModal();
}

// --- EditorHost -----------------------------------------------------------------

void CMainFrame::showMessage(const std::string& text) {
    if (!IsShown()) {
        messagesBeforeShow_.push_back(text);
        return;
    }
    wxMessageBox(wxString::FromUTF8(text), kProgram, wxOK | wxICON_EXCLAMATION, this);
}

std::optional<std::string> CMainFrame::chooseFile(const FileDialogRequest& request) {
    wxString folder = wxString::FromUTF8(request.initialFolder);
    if (!folder.empty() && !wxIsAbsolutePath(folder)) {
        wxFileName name = wxFileName::DirName(folder);
        name.MakeAbsolute();
        folder = name.GetPath();
    }
    wxFileDialog dialog(
        this, request.open ? "Open" : "Save As", folder, "", wildcard(request.filter),
        request.open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    wxFileName chosen(dialog.GetPath());
    if (!request.open && chosen.GetExt().empty() && !request.defaultExtension.empty())
        chosen.SetExt(wxString::FromUTF8(request.defaultExtension));
    return chosen.GetFullPath().utf8_string();
}

std::string CMainFrame::profileString(const std::string& section, const std::string& key,
                                      const std::string& fallback) {
    wxString value;
    const wxString path = "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(key);
    if (!wxConfigBase::Get()->Read(path, &value)) return fallback;
    return value.utf8_string();
}

void CMainFrame::writeProfileString(const std::string& section, const std::string& key,
                                    const std::string& value) {
    const wxString path = "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(key);
    wxConfigBase::Get()->Write(path, wxString::FromUTF8(value));
    wxConfigBase::Get()->Flush();
}

void CMainFrame::setStatusText(const std::string& text) {
    SetStatusText(wxString::FromUTF8(text), kMessageField);
}

void CMainFrame::setPointerText(const std::string& text) {
    if (GetStatusBar() && GetStatusBar()->GetStatusText(kPointerField) != text)
        SetStatusText(wxString::FromUTF8(text), kPointerField);
}

void CMainFrame::updateAllViews() {
    if (outliner_) outliner_->refresh();
    if (levelForm_) levelForm_->Refresh();
    if (selectionForm_) selectionForm_->Refresh();
    if (editPane_) repaintPanes();
}

void CMainFrame::documentStateChanged() {
    const wxString name = wxString::FromUTF8(doc_.title());
    SetTitle((doc_.IsModified() ? "*" : "") + name + " - " + kProgram);
    if (editMenu_) showHistory();
    if (sidePanel_) sidePanel_->refreshHistory();
    if (checkList_) runCheck();
    if (outliner_) outliner_->refresh();
    if (!backupsReady_) return;
    if (doc_.IsModified()) {
        backupTick();
        if (!backupTimer_.IsRunning()) backupTimer_.Start(kBackupPollMilliseconds);
    } else {
        // Nothing is unsaved: no backup is kept (the one of a level never
        // saved goes too once it has a name).
        backupTimer_.Stop();
        backup_.discard(doc_.pathName());
        backup_.discard("");
    }
}

bool CMainFrame::makeCurrent(EditorPane pane) {
    GLPane* canvas = glPane(pane);
    return canvas && canvas->makeCurrent();
}

void CMainFrame::swapBuffers(EditorPane pane) {
    if (GLPane* canvas = glPane(pane)) canvas->SwapBuffers();
}

void CMainFrame::invalidate(EditorPane pane) {
    if (GLPane* canvas = glPane(pane)) canvas->Refresh(false);
}

void CMainFrame::captureMouse(EditorPane pane, bool capture) {
    GLPane* canvas = glPane(pane);
    if (!canvas) return;
    if (capture && !canvas->HasCapture()) canvas->CaptureMouse();
    if (!capture && canvas->HasCapture()) canvas->ReleaseMouse();
}
