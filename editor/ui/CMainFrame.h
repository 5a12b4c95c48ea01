#pragma once

#include <wx/docview.h>
#include <wx/splitter.h>
#include <wx/wx.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CLevelMapDoc.h"
#include "EditorActions.h"
#include "EditorHost.h"
#include "LevelBackup.h"
#include "LockKeys.h"
#include "RepeatDialog.h"

class CheckListPanel;
class OutlinerPanel;
class SidePanel;
class PlayProcess;
class GLPane;
class TextureDialog;
class FormPanel;
class CGLView;
class CEditGLView;
class C3DGLView;
class CMainFormView;
class CSelectionFormView;

// The editor's main window: the outliner (left), the plan view (top left of
// the rest), the 3D preview (top right), the level properties form (bottom
// left) and the selection properties form (bottom right), the check list
// below them, with menus, tool bar and status bar. It is
// the document's host: message boxes, file dialogs, settings and status text.
// Its menus, tool bar and keys are built from the action table (EditorActions)
// and every action runs through one handler.
class CMainFrame : public wxFrame, public EditorHost, public ActionHost {
public:
    // `folders`: where the game's files are (the document's file names,
    // the dialogs' default folders, the editor's own pictures in res/).
    explicit CMainFrame(const GameFolders& folders);
    ~CMainFrame() override;

    // Opens `path`, or a new level when it is empty or does not open.
    void start(const wxString& path);

    CLevelMapDoc& document() override { return doc_; }

    // --- EditorHost ---------------------------------------------------------
    void showMessage(const std::string& text) override;
    std::optional<std::string> chooseFile(const FileDialogRequest& request) override;
    std::string profileString(const std::string& section, const std::string& key,
                              const std::string& fallback) override;
    void writeProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;
    void setStatusText(const std::string& text) override;
    void setPointerText(const std::string& text) override;
    void updateAllViews() override;
    void documentStateChanged() override;
    bool makeCurrent(EditorPane pane) override;
    void swapBuffers(EditorPane pane) override;
    void invalidate(EditorPane pane) override;
    void captureMouse(EditorPane pane, bool capture) override;

    // --- ActionHost ---------------------------------------------------------
    CEditGLView& planView() override;
    CGLView* activePane() override { return activeGLView(); }
    void newFile() override;
    void openFile() override;
    void saveFile(bool as) override { saveLevel(as); }
    // Play Level: the game on a temporary copy of the level.
    void playLevel() override;
    void exit() override { Close(); }
    // The clipboard: the selection as level-file text, and paste at the
    // pointer over the plan view or beside the original.
    void copySelection(bool cut) override;
    void pasteClipboard() override;
    bool pasteAvailable() override;
    void toggleToolBar() override;
    bool toolBarShown() override;
    void toggleStatusBar() override;
    bool statusBarShown() override;
    void switchPane(int step) override;
    void showAbout() override;
    // Tools > Playtest and its overlay (CMainFramePlaytest.cpp).
    void playtest() override;
    bool hasPlaytestReport() override;
    void togglePlaytestOverlay() override;
    bool playtestOverlayShown() override { return playtestOverlayShown_; }
    void showKeys(const std::string& text) override;
    std::optional<arrange::RepeatStep> askRepeat(const arrange::RepeatStep& last) override {
        return askRepeatStep(this, last);
    }

private:
    void followPlaytestOverlay();
    class PlaytestWindow* playtest_ = nullptr;  // a child window, made at the first playtest
    bool playtestOverlayShown_ = true;

    enum PaneIndex { kEditPane, kPreviewPane, kLevelFormPane, kSelectionFormPane, kPaneCount };

    void buildMenus();
    void buildToolBar();
    void buildPanes();
    void applySplitRule();
    int selectionFormWidth() const;
    void focusPlan();
    void setActivePane(int index);
    void showSelectionFields();
    GLPane* glPane(EditorPane pane) const;
    CGLView* activeGLView() const;

    // A modified level is saved, discarded or kept (false: the user cancelled).
    bool askToSave();
    bool openLevel(const wxString& path);
    // The file goes first in the recent files.
    void rememberRecentFile(const wxString& path);
    void newLevel();

    // The action of a menu entry, tool or key (nullptr: none runs by that id).
    const EditorAction* actionOf(int id) const;
    void onMenu(wxCommandEvent& e);
    void onUpdateUI(wxUpdateUIEvent& e);
    void onClose(wxCloseEvent& e);
    void openRecentFile(size_t index);
    // The recent files in the File menu, or the grey "Recent File" when there are none.
    void showRecentFiles();
    void saveRecentFiles();
    // The Undo and Redo entries name the step they would take.
    void showHistory();
    void onAnimationTick(wxTimerEvent&);

    std::string clipboardText();
    // The level check after every change: the list, the count in the status bar.
    void runCheck();
    // A level with errors is saved or played only when the user says so.
    bool confirmWithErrors(const char* question, const char* yes, const char* no);
    bool saveLevel(bool as);
    // Backups of unsaved work; offered for recovery at start.
    void backupTick();
    void offerRecovery(const std::vector<LevelBackup::Recoverable>& found);
    static std::string backupFolder();
    // A picture of the editor's own (res/ of the game's folders).
    wxString resFile(const char* name) const;
    void onIdle(wxIdleEvent& e);
    void repaintPanes();
    void recordControls();
    void followAnimation();

    CLevelMapDoc doc_{*this};
    std::unique_ptr<CEditGLView> editView_;
    std::unique_ptr<C3DGLView> previewView_;
    std::unique_ptr<CMainFormView> levelForm_;
    std::unique_ptr<CSelectionFormView> selectionForm_;

    wxSplitterWindow* side_ = nullptr;  // the outliner beside the rest
    OutlinerPanel* outliner_ = nullptr;
    SidePanel* sidePanel_ = nullptr;     // the outliner with its filter, and the history
    wxSplitterWindow* outer_ = nullptr;  // the four panes above the check list
    CheckListPanel* checkList_ = nullptr;
    wxSplitterWindow* rows_ = nullptr;
    wxSplitterWindow* topRow_ = nullptr;
    wxSplitterWindow* main_ = nullptr;  // the rest beside the selection form
    GLPane* editPane_ = nullptr;
    GLPane* previewPane_ = nullptr;
    FormPanel* levelPanel_ = nullptr;
    FormPanel* selectionPanel_ = nullptr;
    bool splitterReady_ = false;
    int activePane_ = kEditPane;

    std::vector<EditorAction> actions_;
    wxFileHistory recentFiles_{4};
    wxMenu* fileMenu_ = nullptr;
    wxMenu* editMenu_ = nullptr;
    wxTimer animationTimer_;
    wxTimer backupTimer_;
    LevelBackup backup_{backupFolder()};
    bool backupsReady_ = false;       // no backup is written or removed before start() offered them
    bool backupFailureSaid_ = false;  // said once in the status bar until a backup works again
    bool pasteReady_ = false;         // the clipboard held a level fragment when last looked at
    double pasteCheckedAt_ = -1;
    std::vector<TextureDialog*> textureDialogs_;  // open ones; each destroys itself
    // Whether the game Play Level started runs and plays the level being
    // edited; gameFollows has it read the level as it stands.
    bool gameOfThisLevel() const;
    void gameFollows();
    PlayProcess* game_ = nullptr;  // the game Play Level started, while it runs
    LockKeys lockKeys_;
    std::optional<LockKeyStates> keysShown_;  // CAP, NUM, SCRL as the status bar shows them
    std::string controlsWritten_;             // the places recordControls last wrote
    Notifier<>::Subscription selectionChanged_;
    // Messages of the opening of the first level wait for the window.
    std::vector<std::string> messagesBeforeShow_;
};
