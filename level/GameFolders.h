#pragma once

#include <string>

// The user's folders as the XDG base directory rules name them: a variable
// that is unset, empty or not an absolute path counts as unset.
struct UserFolders {
    std::string dataHome;    // $XDG_DATA_HOME, else $HOME/.local/share
    std::string configHome;  // $XDG_CONFIG_HOME, else $HOME/.config

    // From the variables given (nullptr: unset); `home` also falls back to
    // the user's entry in the password database.
    static UserFolders from(const char* home, const char* xdgDataHome, const char* xdgConfigHome);
    // From this process's environment.
    static UserFolders current();
};

// Where the programs find the game's files and where they write their own:
// made once at start-up and handed to everything that opens a file.
//
// Two layouts hold the same files:
// - a source tree (or a copy of its layout): the programs in <root>/bin,
//   beside <root>/data and <root>/Levels; the game writes into bin/;
// - an installation: the programs in <prefix>/games, the game's read-only
//   files in <prefix>/share/games/coilquest (data/, Levels/, res/); the game
//   writes into the user's XDG data folder.
// File names inside levels and the campaign list ("../data/Textures/stone.jpg")
// are relative to the game's bin/ in both layouts. An installation has no
// bin/: its `levelFolder` is <root>/bin all the same, and names are joined
// to it and normalized as text, never looked up through it.
struct GameFolders {
    enum class Layout { SourceTree, Installed };

    Layout layout = Layout::SourceTree;
    std::string root;         // holds data/ and Levels/
    std::string levelFolder;  // the game's bin/: names in levels start here
    std::string resFolder;    // the editor's cursor and tool-bar pictures
    std::string writeFolder;  // where the game writes its high scores

    // A file name as a level or the campaign list gives it, as a path to open.
    std::string inLevel(const std::string& name) const;
    // A file under data/ ("Fonts/characters.tga").
    std::string data(const std::string& name) const;
    // A file under the editor's res/ ("tool_wall.png").
    std::string res(const std::string& name) const;
    // The training levels and the campaign.
    std::string levels() const;
    // The campaign list.
    std::string campaignList() const;
    // The high-score table.
    std::string highScores() const;

    // The layout of the source tree at `root`, the programs in <root>/bin.
    static GameFolders sourceTree(const std::string& root);
    // Like sourceTree, but bin/ is `binFolder`, wherever that is (the root
    // is its parent).
    static GameFolders sourceTreeBin(const std::string& binFolder);
    // A source tree whose bin/ is the working directory, whatever it is:
    // every path relative ("../Levels/game.dat", "high_scores.dat").
    static GameFolders workingDirectory();
    // An installation whose read-only files are in `root`; the game writes
    // into `user.dataHome`/coilquest.
    static GameFolders installed(const std::string& root, const UserFolders& user);

    // The folders of a program at `executable`: an installation when
    // <its folder>/kInstalledRootFromPrograms exists, a source tree when
    // <its folder>/../data exists, else workingDirectory().
    static GameFolders find(const std::string& executable, const UserFolders& user);
    // find() for this process (its executable, its environment).
    static GameFolders forThisProgram();

    // Where an installation keeps the game's read-only files, seen from the
    // folder of its programs ("../share/games/coilquest").
    static const char* const kInstalledRootFromPrograms;
};

// `name` taken from `folder`: an absolute name as it is, a relative one joined
// to the folder and normalized as text ("a/bin" + "../data/x" is "a/data/x");
// with an empty folder, as it is (the working directory).
std::string pathFrom(const std::string& folder, const std::string& name);

// The path of this process's executable; empty when it cannot be told.
std::string thisExecutable();
