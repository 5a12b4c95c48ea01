// The main window's files: New, Open, Save, the recent files, the clipboard
// of the desktop, Play Level, the level check and the backups.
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

// The recent files stand in the File menu right after its first separator.
size_t recentPosition(const wxMenu& file) {
    for (size_t i = 0; i < file.GetMenuItemCount(); ++i)
        if (file.FindItemByPosition(i)->IsSeparator()) return i + 1;
    return file.GetMenuItemCount();
}

// A recent file's menu text: long paths keep their first folder, the last
// one and the name ("/home/.../Levels/desert.xml"); '&' is not a mnemonic.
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

}  // namespace

void CMainFrame::newLevel() {
    doc_.OnNewDocument();
    previewView_->initialUpdate();
    focusPlan();
}

bool CMainFrame::openLevel(const wxString& path) {
    if (!doc_.OnOpenDocument(path.utf8_string())) return false;
    previewView_->initialUpdate();
    rememberRecentFile(path);
    focusPlan();
    return true;
}

// Another level: the keyboard leaves whatever field it was in for the plan,
// so its keys (Ctrl+V) act on the level.
void CMainFrame::focusPlan() {
    if (!editPane_) return;
    editPane_->SetFocus();
    setActivePane(kEditPane);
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

bool CMainFrame::gameOfThisLevel() const {
    return game_ && game_->levelPath() == doc_.pathName();
}

void CMainFrame::gameFollows() {
    std::string error;
    if (!game_->follow(doc_, &error)) setStatusText("The game cannot follow the save: " + error);
}

void CMainFrame::playLevel() {
    if (!confirmWithErrors("Play it anyway?", "&Play Anyway", "&Don't Play")) return;
    // The game of this level still runs: the level is saved, the game reads
    // it anew and comes to the front.
    if (gameOfThisLevel()) {
        if (!doc_.pathName().empty() && doc_.IsModified() && !doc_.OnSaveDocument(doc_.pathName()))
            return;
        gameFollows();
        game_->bringToFront();
        return;
    }
    // One game from the editor at a time: a game of another level gives way
    // to this one.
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
    // The game playing this level follows its saves.
    const bool followed = gameOfThisLevel();
    if (!as && !doc_.pathName().empty()) {
        if (!doc_.OnSaveDocument(doc_.pathName())) return false;
    } else {
        const std::string path = formfields::chooseLevelFile(*this, false, doc_.folders.levels());
        if (path.empty() || !doc_.saveAs(path)) return false;
        rememberRecentFile(wxString::FromUTF8(path));
    }
    if (followed) gameFollows();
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
