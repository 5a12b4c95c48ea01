// coilquest_editor: the level editor. It finds the game's files (Levels,
// data, its own pictures in res/) from where it is, as the game does:
// in a source tree beside ../Levels and ../data, installed in
// ../share/games/coilquest.

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CMainFrame.h"

namespace {

const char* const kUsage =
    "Usage: coilquest_editor [FILE]\n"
    "The Coilquest level editor. Opens FILE (a level, .xml, taken from the folder the\n"
    "editor is started in), or starts a new level. The editor finds the game's levels\n"
    "and pictures from where it is, as the game does. Its settings are kept in\n"
    "$XDG_CONFIG_HOME/Coilquest Editor, backups of unsaved levels in\n"
    "$XDG_DATA_HOME/Coilquest Editor/backups.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

class EditorApp : public wxApp {
public:
    bool OnInit() override {
        SetAppName("Coilquest Editor");
        SetVendorName("");
        // Settings go to the user's configuration folder (XDG):
        // $XDG_CONFIG_HOME (or ~/.config)/Coilquest Editor/Coilquest Editor.conf.
        wxString folder;
        if (!wxGetEnv("XDG_CONFIG_HOME", &folder) || !wxIsAbsolutePath(folder))
            folder = wxFileName::GetHomeDir() + "/.config";
        const wxFileName file(folder + "/Coilquest Editor", "Coilquest Editor.conf");
        if (!wxFileName::DirExists(file.GetPath()))
            wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
        wxConfigBase::Set(new wxFileConfig("Coilquest Editor", "", file.GetFullPath(), "",
                                           wxCONFIG_USE_LOCAL_FILE));
        auto* frame = new CMainFrame(GameFolders::forThisProgram());
        frame->start(argc > 1 ? argv[1] : wxString());
        return true;
    }
    int OnExit() override {
        delete wxConfigBase::Set(nullptr);
        return wxApp::OnExit();
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(EditorApp);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Coilquest Editor Version " COILQUEST_VERSION);
            return 0;
        }
        if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "coilquest_editor: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (argc > 2) {
        std::fprintf(stderr, "coilquest_editor: one level file at most\n%s", kUsage);
        return 2;
    }
    // The forms scroll when their pane is smaller than they are: their
    // scroll bars stay in sight (the desktop would otherwise show them only
    // while the pointer is over them), so a pane that holds more than it
    // shows says so. A setting of the user's own is kept.
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
    return wxEntry(argc, argv);
}
