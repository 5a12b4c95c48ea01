#include "CMainFrame.h"

#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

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
#include "OutlinerPanel.h"
#include "PlacedNode.h"
#include "PlayProcess.h"
#include "TextureDialog.h"
#include "Wall.h"

namespace {

const char* const kProgram = "Coilquest Editor";

// Commands of our own; the standard ones (New, Open, Undo, ...) use wx's ids
// so the desktop gives them their usual look.
enum : int {
    kRecentFirst = wxID_FILE1,  // the grey "Recent File", then the recent files
    kExit = wxID_HIGHEST + 1,   // not wxID_EXIT: the desktop would add Ctrl+Q to it
    kNextPane,
    kPreviousPane,
    kToggleToolBar,
    kToggleStatusBar,
    kPlayLevel,
    kAnimationTimer,
    kBackupTimer,
};
// The status bar: messages, the floor point under the pointer, the level
// check's counts, then CAP, NUM and SCRL.
enum StatusField {
    kMessageField,
    kPointerField,
    kCheckField,
    kCapsField,
    kNumField,
    kScrollField,
    kFieldCount
};
// How often the backup is looked at while the level is modified (it is
// written at most once a minute).
constexpr int kBackupPollMilliseconds = 10000;
constexpr int kRecentCount = 4;
const char* const kRecentSection = "/RecentFiles";  // file1 (the newest) to file4

using namespace view_command;

// Seconds since the program started, on a monotonic clock (small enough for
// the document's float clock to keep its precision).
double secondsNow() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

// The animation's frames: at most 60 a second.
constexpr int kFrameMilliseconds = 17;

// A recent file's menu text: long paths keep their first folder, the last
// one and the name ("/home/.../Levels/desert.xml"); '&' is not a mnemonic.
// The recent files stand in the File menu right after its first separator.
size_t recentPosition(const wxMenu& file) {
    for (size_t i = 0; i < file.GetMenuItemCount(); ++i)
        if (file.FindItemByPosition(i)->IsSeparator()) return i + 1;
    return file.GetMenuItemCount();
}

wxString recentLabel(size_t index, const wxString& path) {
    wxString shown = path;
    if (shown.length() > 40) {
        wxFileName name(path);
        const wxArrayString dirs = name.GetDirs();
        if (dirs.size() > 2)
            shown = name.GetVolume() + wxFileName::GetPathSeparator() + dirs.front() + "/.../" +
                    dirs.back() + "/" + name.GetFullName();
    }
    shown.Replace("&", "&&");
    return wxString::Format("&%zu %s", index + 1, shown);
}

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

void CMainFrame::buildMenus() {
    fileMenu_ = new wxMenu;
    fileMenu_->Append(wxID_NEW, "&New\tCtrl+N", "Create a new document");
    fileMenu_->Append(wxID_OPEN, "&Open...\tCtrl+O", "Open an existing document");
    fileMenu_->Append(wxID_SAVE, "&Save\tCtrl+S", "Save the active document");
    fileMenu_->Append(wxID_SAVEAS, "Save &As...", "Save the active document with a new name");
    fileMenu_->Append(kPlayLevel, "&Play Level\tF5",
                      "Play the level as it stands in the game, in a window");
    fileMenu_->AppendSeparator();
    fileMenu_->AppendSeparator();
    fileMenu_->Append(kExit, "E&xit", "Quit the application; prompts to save documents");
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(kRecentSection);
    recentFiles_.Load(*config);
    config->SetPath("/");
    showRecentFiles();

    editMenu_ = new wxMenu;
    editMenu_->Append(wxID_UNDO, "&Undo\tCtrl+Z", "Undo the last action");
    editMenu_->Append(wxID_REDO, "&Redo\tCtrl+Y", "Redo the last undone action");
    editMenu_->AppendSeparator();
    editMenu_->Append(wxID_CUT, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard");
    editMenu_->Append(wxID_COPY, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard");
    editMenu_->Append(wxID_PASTE, "&Paste\tCtrl+V", "Insert Clipboard contents");
    editMenu_->Append(kDelete, "&Delete\tDel", "Delete current selection");
    editMenu_->AppendSeparator();
    editMenu_->Append(kSelectAll, "Select &All\tCtrl+A", "Select every wall and item");
    editMenu_->Append(kSelectNone, "Select &None", "Select nothing (Escape in the plan view)");
    editMenu_->Append(
        kDuplicate, "D&uplicate\tCtrl+D",
        "Copies of the selected walls, items, decorations and lights, one grid step to the right");
    editMenu_->Append(kRotate, "R&otate Left\tCtrl+R",
                      "Turn the selection a quarter turn to the left about its middle");

    auto* view = new wxMenu;
    view->AppendCheckItem(kToggleToolBar, "&Toolbar", "Show or hide the toolbar");
    view->AppendCheckItem(kToggleStatusBar, "&Status Bar", "Show or hide the status bar");
    view->AppendSeparator();
    view->Append(kZoomToLevel, "Zoom to &Level\tHome", "Show the whole level in the plan view");
    view->Append(kZoomToSelection, "Zoom to S&election\tShift+Home",
                 "Show the selection in the plan view");

    auto* insert = new wxMenu;
    insert->Append(kInsertItemMode, "Special item", "Insert special item");
    insert->Append(kInsertDecoration, "&Decoration",
                   "Insert a decoration (a group with a translation and one wall) at the pointer");
    insert->Append(kInsertLight, "&Light", "Insert a light at the pointer");
    insert->Append(kAddShape, "&Shape in Decoration\tCtrl+Shift+D",
                   "Add a wall to the selected decoration, beside its other shapes");
    auto* transform = new wxMenu;
    const char* const afterTransforms = " after the selected decoration's transforms";
    transform->Append(kInsertTranslation, "&Translation",
                      std::string("Add a translation") + afterTransforms);
    transform->Append(kInsertRotation, "&Rotation",
                      std::string("Add a static rotation") + afterTransforms);
    transform->Append(kInsertAnimatedRotation, "&Animated Rotation",
                      std::string("Add an animated rotation") + afterTransforms);
    transform->Append(kInsertPrecession, "&Precession",
                      std::string("Add a precession") + afterTransforms);
    insert->AppendSubMenu(transform, "&Transform in Decoration",
                          "Add a transform to the selected decoration");

    auto* grid = new wxMenu;
    auto* size = new wxMenu;
    size->AppendCheckItem(kGridSizeQuarter, "0.25 unit");
    size->AppendCheckItem(kGridSizeHalf, "0.5 unit");
    size->AppendCheckItem(kGridSize1, "1 unit");
    size->AppendCheckItem(kGridSize2, "2 units");
    size->AppendCheckItem(kGridSize5, "5 units");
    size->AppendCheckItem(kGridSize10, "10 units");
    grid->AppendSubMenu(size, "Size");
    grid->AppendCheckItem(kSnapToGrid, "Snap to grid", "Toggle snap to grid");
    grid->AppendCheckItem(kShowGrid, "Show grid", "Show or hide the grid in the plan view");

    auto* options = new wxMenu;
    options->AppendCheckItem(kSelectMode, "Select", "Enable selection mode");
    options->AppendCheckItem(kCreateWallMode, "Create Wall", "Enable wall creation mode");

    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, "&About Coilquest Editor...", "Display program information");

    auto* bar = new wxMenuBar;
    bar->Append(fileMenu_, "&File");
    bar->Append(editMenu_, "&Edit");
    bar->Append(view, "&View");
    bar->Append(insert, "Insert");
    bar->Append(grid, "Grid");
    bar->Append(options, "Options");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    showHistory();

    // Keys beyond those the menus show.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_ALT, WXK_BACK, wxID_UNDO},      {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', wxID_REDO},
        {wxACCEL_CTRL, WXK_INSERT, wxID_COPY},   {wxACCEL_SHIFT, WXK_DELETE, wxID_CUT},
        {wxACCEL_SHIFT, WXK_INSERT, wxID_PASTE}, {wxACCEL_NORMAL, WXK_F6, kNextPane},
        {wxACCEL_SHIFT, WXK_F6, kPreviousPane},
    };
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
}

void CMainFrame::buildToolBar() {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_DOCKABLE);
    bar->SetToolBitmapSize(wxSize(16, 16));
    auto stock = [](const wxArtID& id) {
        return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(16, 16));
    };
    auto own = [this](const char* file) {
        wxImage image;
        if (!image.LoadFile(resFile(file), wxBITMAP_TYPE_PNG)) image = wxImage(16, 16);
        return wxBitmap(image);
    };
    bar->AddTool(wxID_NEW, "New", stock(wxART_NEW), "New", wxITEM_NORMAL);
    bar->AddTool(wxID_OPEN, "Open", stock(wxART_FILE_OPEN), "Open", wxITEM_NORMAL);
    bar->AddTool(wxID_SAVE, "Save", stock(wxART_FILE_SAVE), "Save", wxITEM_NORMAL);
    bar->AddSeparator();
    bar->AddTool(wxID_CUT, "Cut", stock(wxART_CUT), "Cut", wxITEM_NORMAL);
    bar->AddTool(wxID_COPY, "Copy", stock(wxART_COPY), "Copy", wxITEM_NORMAL);
    bar->AddTool(wxID_PASTE, "Paste", stock(wxART_PASTE), "Paste", wxITEM_NORMAL);
    bar->AddSeparator();
    bar->AddTool(kSelectMode, "Select", own("tool_select.png"), "Check to enable selection mode",
                 wxITEM_CHECK);
    bar->AddTool(kCreateWallMode, "Create Wall", own("tool_wall.png"),
                 "Check to enable wall creation mode", wxITEM_CHECK);
    bar->AddSeparator();
    bar->AddTool(kInsertItemMode, "Special item", own("tool_item.png"),
                 "Click to insert a new special item", wxITEM_NORMAL);
    bar->AddSeparator();
    bar->AddTool(kPlayLevel, "Play Level", own("tool_play.png"), "Play Level (F5)", wxITEM_NORMAL);
    bar->AddSeparator();
    bar->AddTool(wxID_ABOUT, "About", stock(wxART_HELP), "About", wxITEM_NORMAL);
    // The status prompts of the tools are their menu entries' help texts.
    bar->SetToolLongHelp(kSelectMode, "Enable selection mode");
    bar->SetToolLongHelp(kCreateWallMode, "Enable wall creation mode");
    bar->SetToolLongHelp(kInsertItemMode, "Insert special item");
    bar->SetToolLongHelp(wxID_NEW, "Create a new document");
    bar->SetToolLongHelp(wxID_OPEN, "Open an existing document");
    bar->SetToolLongHelp(wxID_SAVE, "Save the active document");
    bar->SetToolLongHelp(wxID_CUT, "Cut the selection and put it on the Clipboard");
    bar->SetToolLongHelp(wxID_COPY, "Copy the selection and put it on the Clipboard");
    bar->SetToolLongHelp(wxID_PASTE, "Insert Clipboard contents");
    bar->SetToolLongHelp(wxID_ABOUT, "Display program information");
    bar->SetToolLongHelp(kPlayLevel, "Play the level as it stands in the game, in a window");
    bar->Realize();
}

void CMainFrame::buildPanes() {
    side_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxSP_LIVE_UPDATE | wxSP_3DSASH);
    side_->SetMinimumPaneSize(10);
    side_->SetSashGravity(0.0);  // the outliner keeps its width
    outliner_ = new OutlinerPanel(side_, doc_);
    outliner_->onChange = [this] { updateAllViews(); };
    outer_ = new wxSplitterWindow(side_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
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
    bottomRow_ = new wxSplitterWindow(rows_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    for (wxSplitterWindow* s : {rows_, topRow_, bottomRow_}) s->SetMinimumPaneSize(10);

    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    editPane_ = new GLPane(topRow_, attributes);
    previewPane_ = new GLPane(topRow_, attributes);
    for (GLPane* pane : {editPane_, previewPane_})
        pane->itemCursorFile = resFile("Item_insert.cur");
    levelPanel_ = new FormPanel(bottomRow_, levelFormControls());
    selectionPanel_ = new FormPanel(bottomRow_, selectionFormControls());
    // The check list takes eight lines, less on a small screen: the forms
    // come first.
    const int lines = std::min(8, std::max(5, wxGetClientDisplayRect().height / 140));
    side_->SplitVertically(outliner_, outer_, outliner_->GetCharWidth() * 34);
    outer_->SplitHorizontally(rows_, checkList_, -checkList_->GetCharHeight() * lines);
    rows_->SplitHorizontally(topRow_, bottomRow_);
    topRow_->SplitVertically(editPane_, previewPane_);
    bottomRow_->SplitVertically(levelPanel_, selectionPanel_);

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

// The OpenGL panes take the upper three fifths of the window, the plan view
// the left three fifths of both rows.
void CMainFrame::applySplitRule() {
    if (!splitterReady_) return;
    const wxSize client = rows_->GetClientSize();
    rows_->SetSashPosition(client.y * 3 / 5);
    topRow_->SetSashPosition(client.x * 3 / 5);
    bottomRow_->SetSashPosition(client.x * 3 / 5);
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

void CMainFrame::newLevel() {
    doc_.OnNewDocument();
    previewView_->initialUpdate();
}

bool CMainFrame::openLevel(const wxString& path) {
    if (!doc_.OnOpenDocument(path.utf8_string())) return false;
    previewView_->initialUpdate();
    rememberRecentFile(path);
    return true;
}

void CMainFrame::rememberRecentFile(const wxString& path) {
    wxFileName file(path);
    file.MakeAbsolute();
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    recentFiles_.AddFileToHistory(file.GetFullPath());
    saveRecentFiles();
}

void CMainFrame::showRecentFiles() {
    for (int i = 0; i < kRecentCount; ++i)
        if (wxMenuItem* item = fileMenu_->FindChildItem(kRecentFirst + i)) fileMenu_->Destroy(item);
    const size_t count = recentFiles_.GetCount();
    const size_t position = recentPosition(*fileMenu_);
    if (count == 0) {
        fileMenu_->Insert(position, kRecentFirst, "Recent File", "Open this document")
            ->Enable(false);
        return;
    }
    for (size_t i = 0; i < count; ++i)
        fileMenu_->Insert(position + i, kRecentFirst + int(i),
                          recentLabel(i, recentFiles_.GetHistoryFile(i)), "Open this document");
}

void CMainFrame::saveRecentFiles() {
    showRecentFiles();
    wxConfigBase* config = wxConfigBase::Get();
    config->DeleteGroup(kRecentSection);
    for (size_t i = 0; i < recentFiles_.GetCount(); ++i)
        config->Write(wxString::Format("%s/file%zu", kRecentSection, i + 1),
                      recentFiles_.GetHistoryFile(i));
    config->Flush();
}

void CMainFrame::showHistory() {
    auto label = [](const char* verb, const std::string& step, const char* key) {
        wxString text = verb;
        if (!step.empty()) text += " " + wxString::FromUTF8(step);
        return text + "\t" + key;
    };
    const wxString undo = label("&Undo", doc_.history().undoName(), "Ctrl+Z");
    const wxString redo = label("&Redo", doc_.history().redoName(), "Ctrl+Y");
    if (editMenu_->GetLabel(wxID_UNDO) != undo) editMenu_->SetLabel(wxID_UNDO, undo);
    if (editMenu_->GetLabel(wxID_REDO) != redo) editMenu_->SetLabel(wxID_REDO, redo);
}

bool CMainFrame::askToSave() {
    if (!doc_.IsModified()) return true;
    wxMessageDialog ask(this,
                        wxString::Format("Save changes to %s?", wxString::FromUTF8(doc_.title())),
                        kProgram, wxYES_NO | wxCANCEL | wxICON_QUESTION);
    ask.SetYesNoCancelLabels("&Save", "&Discard", "&Cancel");
    switch (ask.ShowModal()) {
        case wxID_YES:
            return saveLevel(false);
        case wxID_NO:
            // The changes are given up, and their backup with them.
            if (backupsReady_) backup_.discard(doc_.pathName());
            return true;
        default:
            return false;
    }
}

void CMainFrame::onMenu(wxCommandEvent& e) {
    const int id = e.GetId();
    switch (id) {
        case wxID_NEW:
            if (askToSave()) newLevel();
            break;
        case wxID_OPEN: {
            // The file first; the question about the level open now comes once
            // there is one to take its place.
            const std::string path =
                formfields::chooseLevelFile(*this, true, doc_.folders.levels());
            if (!path.empty() && askToSave()) openLevel(wxString::FromUTF8(path));
            break;
        }
        case wxID_SAVE:
            saveLevel(false);
            break;
        case wxID_SAVEAS:
            saveLevel(true);
            break;
        case kPlayLevel:
            playLevel();
            break;
        case wxID_CUT:
        case wxID_COPY:
        case wxID_PASTE:
            // In a text field the keys work on its text.
            if (auto* text = dynamic_cast<wxTextCtrl*>(FindFocus())) {
                if (id == wxID_CUT) text->Cut();
                if (id == wxID_COPY) text->Copy();
                if (id == wxID_PASTE) text->Paste();
                break;
            }
            if (id == wxID_PASTE)
                pasteClipboard();
            else
                copySelection(id == wxID_CUT);
            break;
        case kExit:
            Close();
            break;
        case wxID_UNDO:
        case wxID_REDO: {
            // In a text field the keys take back typing, not a change of the level.
            if (auto* text = dynamic_cast<wxTextCtrl*>(FindFocus())) {
                if (id == wxID_UNDO && text->CanUndo()) return text->Undo();
                if (id == wxID_REDO && text->CanRedo()) return text->Redo();
            }
            id == wxID_UNDO ? doc_.undo() : doc_.redo();
            repaintPanes();
            break;
        }
        case kToggleToolBar:
            GetToolBar()->Show(!GetToolBar()->IsShown());
            SendSizeEvent();
            break;
        case kToggleStatusBar:
            GetStatusBar()->Show(!GetStatusBar()->IsShown());
            SendSizeEvent();
            break;
        case kNextPane:
        case kPreviousPane: {
            const int next = (activePane_ + (id == kNextPane ? 1 : kPaneCount - 1)) % kPaneCount;
            setActivePane(next);
            wxWindow* panes[] = {editPane_, previewPane_, levelPanel_, selectionPanel_};
            panes[next]->SetFocus();
            break;
        }
        case wxID_ABOUT:
            showAbout();
            break;
        case kSelectMode:
        case kCreateWallMode:
        case kInsertItemMode:
        case kSelectNone:
        case kDuplicate:
        case kRotate:
        case kShowGrid:
        case kInsertDecoration:
        case kInsertLight:
        case kAddShape:
        case kInsertTranslation:
        case kInsertRotation:
        case kInsertAnimatedRotation:
        case kInsertPrecession:
            editView_->onCommand(id);
            repaintPanes();
            break;
        case kSelectAll:
        case kZoomToLevel:
        case kZoomToSelection:
            // In a text field the keys keep their meaning there.
            if (auto* text = dynamic_cast<wxTextCtrl*>(FindFocus())) {
                if (id == kSelectAll) text->SelectAll();
                if (id == kZoomToLevel) text->SetInsertionPoint(0);
                if (id == kZoomToSelection) text->SetSelection(0, text->GetInsertionPoint());
                break;
            }
            editView_->onCommand(id);
            repaintPanes();
            break;
        default:
            if (id >= kRecentFirst && id < kRecentFirst + kRecentCount) {
                openRecentFile(size_t(id - kRecentFirst));
                break;
            }
            if (CGLView* view = activeGLView()) {
                if (view->onCommand(id)) {
                    repaintPanes();
                    break;
                }
            }
            e.Skip();
    }
}

void CMainFrame::onUpdateUI(wxUpdateUIEvent& e) {
    const int id = e.GetId();
    switch (id) {
        // Their texts follow the history as it changes (documentStateChanged).
        case wxID_UNDO:
            e.Enable(doc_.history().canUndo());
            break;
        case wxID_REDO:
            e.Enable(doc_.history().canRedo());
            break;
        case wxID_CUT:
        case wxID_COPY:
        case wxID_PASTE:
            if (auto* text = dynamic_cast<wxTextCtrl*>(FindFocus())) {
                e.Enable(id == wxID_CUT    ? text->CanCut()
                         : id == wxID_COPY ? text->CanCopy()
                                           : text->CanPaste());
            } else if (id == wxID_PASTE) {
                e.Enable(pasteAvailable());
            } else {
                e.Enable(doc_.canCopySelection());
            }
            break;
        case kToggleToolBar:
            e.Check(GetToolBar() && GetToolBar()->IsShown());
            break;
        case kToggleStatusBar:
            e.Check(GetStatusBar() && GetStatusBar()->IsShown());
            break;
        case kSelectMode:
        case kCreateWallMode:
        case kInsertItemMode:
        case kShowGrid:
            if (auto state = editView_->commandState(id)) {
                e.Enable(state->enabled);
                if (id != kInsertItemMode) e.Check(state->checked);
            }
            break;
        case kSelectAll:
        case kSelectNone:
        case kDuplicate:
        case kRotate:
        case kZoomToLevel:
        case kZoomToSelection:
        case kAddShape:
        case kInsertTranslation:
        case kInsertRotation:
        case kInsertAnimatedRotation:
        case kInsertPrecession:
            if (auto state = editView_->commandState(id)) e.Enable(state->enabled);
            break;
        default:
            if (id == kDelete || id == kSnapToGrid || (id >= kGridSize1 && id <= kGridSize10) ||
                id == kGridSizeHalf || id == kGridSizeQuarter) {
                // Only the active OpenGL pane takes these; the grid is the plan view's.
                CGLView* view = activeGLView();
                std::optional<CommandState> state = view ? view->commandState(id) : std::nullopt;
                e.Enable(state && state->enabled);
                if (id != kDelete) {
                    auto checked = editView_->commandState(id);
                    e.Check(checked && checked->checked);
                }
            } else {
                e.Skip();
            }
    }
}

void CMainFrame::openRecentFile(size_t index) {
    if (index >= recentFiles_.GetCount()) return;
    const wxString path = recentFiles_.GetHistoryFile(index);
    if (!askToSave()) return;
    // A file that no longer opens leaves the list.
    if (!openLevel(path)) {
        recentFiles_.RemoveFileFromHistory(index);
        saveRecentFiles();
    }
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

// --- Clipboard, playing, checking, backups ----------------------------------------

std::string CMainFrame::clipboardText() {
    std::string text;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) ||
            wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText().utf8_string();
        }
        wxTheClipboard->Close();
    }
    return text;
}

// Looked at once a second at most: the clipboard may belong to another program.
bool CMainFrame::pasteAvailable() {
    const double now = secondsNow();
    if (pasteCheckedAt_ < 0 || now - pasteCheckedAt_ > 1.0) {
        pasteCheckedAt_ = now;
        pasteReady_ = levelclipboard::isFragment(clipboardText());
    }
    return pasteReady_;
}

void CMainFrame::copySelection(bool cut) {
    const std::string text = doc_.selectionText();
    if (text.empty()) return;
    if (!wxTheClipboard->Open()) {
        setStatusText("The clipboard cannot be opened");
        return;
    }
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Flush();  // the text stays after the editor ends
    wxTheClipboard->Close();
    pasteReady_ = true;
    pasteCheckedAt_ = secondsNow();
    if (cut) doc_.deleteSelection("Cut");
    repaintPanes();
}

void CMainFrame::pasteClipboard() {
    // Over the plan view the nodes go around the pointer (moved by whole
    // grid steps while snapping); anywhere else one grid step beside the
    // original.
    std::optional<std::pair<float, float>> at;
    const wxPoint p = editPane_->ScreenToClient(wxGetMousePosition());
    if (editPane_->IsShownOnScreen() && editPane_->GetClientRect().Contains(p)) {
        const CEditGLView::WorldPoint w = editView_->UnprojectPoint(p.x, p.y);
        at = std::make_pair(w.X, w.Z);
    }
    doc_.paste(clipboardText(), at, editView_->gridSize(), editView_->snapToGrid());
    repaintPanes();
}

void CMainFrame::playLevel() {
    if (!confirmWithErrors("Play it anyway?", "&Play Anyway", "&Don't Play")) return;
    // One game from the editor at a time: the one running gives way to the
    // level as it stands now.
    if (PlayProcess* running = game_) {
        game_ = nullptr;
        running->stop();
    }
    game_ = PlayProcess::start(
        this, doc_, [this](const wxString& text) { showMessage(text.utf8_string()); },
        [this](PlayProcess* ended) {
            if (game_ == ended) game_ = nullptr;
        });
}

void CMainFrame::runCheck() {
    const std::vector<Finding> findings = doc_.checkLevel();
    checkList_->show(findings);
    SetStatusText(wxString::FromUTF8(CLevelMapDoc::checkSummary(findings)), kCheckField);
}

bool CMainFrame::confirmWithErrors(const char* question, const char* yes, const char* no) {
    const std::vector<Finding> findings = doc_.checkLevel();
    if (!hasErrors(findings)) return true;
    wxMessageDialog ask(this,
                        "The level check finds " +
                            wxString::FromUTF8(CLevelMapDoc::checkSummary(findings)) +
                            " (see the list below the forms): the game may refuse the level or "
                            "not play it well.\n\n" +
                            question,
                        kProgram, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    ask.SetYesNoLabels(yes, no);
    return ask.ShowModal() == wxID_YES;
}

bool CMainFrame::saveLevel(bool as) {
    if (!confirmWithErrors("Save it anyway?", "&Save Anyway", "&Don't Save")) return false;
    if (!as && !doc_.pathName().empty()) return doc_.OnSaveDocument(doc_.pathName());
    const std::string path = formfields::chooseLevelFile(*this, false, doc_.folders.levels());
    if (path.empty() || !doc_.saveAs(path)) return false;
    rememberRecentFile(wxString::FromUTF8(path));
    return true;
}

wxString CMainFrame::resFile(const char* name) const {
    return wxString::FromUTF8(doc_.folders.res(name));
}

std::string CMainFrame::backupFolder() {
    wxString data;
    if (!wxGetEnv("XDG_DATA_HOME", &data) || data.empty()) data = wxGetHomeDir() + "/.local/share";
    return (data + "/" + kProgram + "/backups").utf8_string();
}

void CMainFrame::backupTick() {
    if (!backupsReady_) return;
    std::string error;
    if (backup_.tick(
            secondsNow(), doc_.IsModified(), doc_.pathName(), [this] { return doc_.levelText(); },
            &error)) {
        if (error.empty()) backupFailureSaid_ = false;
        return;
    }
    // Said once, in the status bar: never a message box on every try.
    if (!backupFailureSaid_)
        setStatusText("Cannot write a backup of the level to " + backup_.folder() + ": " + error);
    backupFailureSaid_ = true;
}

void CMainFrame::offerRecovery(const std::vector<LevelBackup::Recoverable>& found) {
    for (const LevelBackup::Recoverable& r : found) {
        const wxString what = r.levelPath.empty() ? wxString("a level that was never saved")
                                                  : wxString::FromUTF8(r.levelPath);
        const wxDateTime when = wxFileName(wxString::FromUTF8(r.backupFile)).GetModificationTime();
        wxMessageDialog ask(this,
                            "The editor ended without saving " + what + ". A backup from " +
                                when.FormatISOCombined(' ') +
                                " has the unsaved changes.\n\n"
                                "Recover them?",
                            kProgram, wxYES_NO | wxICON_QUESTION);
        ask.SetYesNoLabels("&Recover", "&Throw Away");
        if (ask.ShowModal() != wxID_YES) {
            LevelBackup::removeBackup(r.backupFile);
            continue;
        }
        if (!doc_.OnRecoverDocument(r.backupFile, r.levelPath)) continue;
        previewView_->initialUpdate();
        // Kept as this editor's own backup from now on.
        backupsReady_ = true;
        backup_.restart();
        backupTick();
        if (backup_.backupFile(r.levelPath) != r.backupFile)
            LevelBackup::removeBackup(r.backupFile);
        return;  // one level at a time; any other backups wait for the next start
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
