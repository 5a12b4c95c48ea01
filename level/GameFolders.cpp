/*
 * Works out where the game's files lie and where it may write. At start-up the executable's path
 * and the user's environment go into find(), which picks a layout and fills in a set of base
 * folders; later requests only join a name to one of them. Joining works on text alone, so a path
 * may lead through a folder that does not exist. The disk is consulted when the layout is chosen,
 * not when names are joined.
 */
#include "GameFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

#ifndef COILQUEST_INSTALLED_ROOT_FROM_PROGRAMS
#define COILQUEST_INSTALLED_ROOT_FROM_PROGRAMS "../share/games/coilquest"
#endif

const char* const GameFolders::kInstalledRootFromPrograms = COILQUEST_INSTALLED_ROOT_FROM_PROGRAMS;

namespace {

constexpr const char* kProgramFolderName = "coilquest";

bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

bool isFolder(const fs::path& path) {
    // The error_code overload does not throw: a path that cannot be examined counts as no folder.
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string joined(const std::string& folder, const std::string& name) {
    // By the rule of the path operator, an absolute `name` replaces `folder` altogether, and an
    // empty folder leaves just the name.
    return (fs::path(folder) / name).lexically_normal().string();
}

}  // namespace

std::string pathFrom(const std::string& folder, const std::string& name) {
    // An empty name stays empty instead of turning into the folder itself, so callers can still
    // see that no file was named.
    if (folder.empty() || name.empty() || fs::path(name).is_absolute()) return name;
    return joined(folder, name);
}

UserFolders UserFolders::from(const char* home, const char* xdgDataHome,
                              const char* xdgConfigHome) {
    std::string homeFolder = home && *home ? home : "";
    if (homeFolder.empty()) {
        // If the password database has no entry either, the home stays empty and the defaults
        // below become relative paths such as ".local/share".
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            homeFolder = entry->pw_dir;
    }
    UserFolders user;
    user.dataHome = isAbsolute(xdgDataHome) ? xdgDataHome : joined(homeFolder, ".local/share");
    user.configHome = isAbsolute(xdgConfigHome) ? xdgConfigHome : joined(homeFolder, ".config");
    return user;
}

UserFolders UserFolders::current() {
    return from(std::getenv("HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"));
}

std::string GameFolders::inLevel(const std::string& name) const {
    return pathFrom(levelFolder, name);
}
std::string GameFolders::data(const std::string& name) const {
    return joined(root, "data/" + name);
}
std::string GameFolders::res(const std::string& name) const {
    return joined(resFolder, name);
}
std::string GameFolders::levels() const {
    return joined(root, "Levels");
}
std::string GameFolders::campaignList() const {
    return joined(root, "Levels/game.dat");
}
std::string GameFolders::highScores() const {
    return joined(writeFolder, "high_scores.dat");
}

GameFolders GameFolders::sourceTree(const std::string& root) {
    return sourceTreeBin(joined(root, "bin"));
}

GameFolders GameFolders::sourceTreeBin(const std::string& binFolder) {
    GameFolders folders;
    folders.layout = Layout::SourceTree;
    folders.levelFolder = fs::path(binFolder).lexically_normal().string();
    // "a/bin/" normalizes to "a/bin/": its parent is the folder itself.
    const fs::path bin = fs::path(folders.levelFolder);
    folders.levelFolder = (bin.has_filename() ? bin : bin.parent_path()).string();
    // "a/bin" gives the root "a". A bare "bin" gives an empty root, and data files then resolve to
    // "data/..." under the working directory.
    folders.root = fs::path(folders.levelFolder).parent_path().string();
    folders.resFolder = joined(folders.levelFolder, "res");
    folders.writeFolder = folders.levelFolder;
    return folders;
}

GameFolders GameFolders::workingDirectory() {
    GameFolders folders;
    folders.layout = Layout::SourceTree;
    // `levelFolder` and `writeFolder` stay empty on purpose: names from levels then pass through
    // unchanged, and joining to an empty folder yields a path relative to the working directory.
    folders.root = "..";
    folders.resFolder = "res";
    return folders;
}

GameFolders GameFolders::installed(const std::string& root, const UserFolders& user) {
    GameFolders folders;
    folders.layout = Layout::Installed;
    const fs::path normal = fs::path(root).lexically_normal();
    folders.root = (normal.has_filename() ? normal : normal.parent_path()).string();
    folders.levelFolder = joined(folders.root, "bin");
    // Here the pictures lie directly under the root, not under bin/ as in a source tree.
    folders.resFolder = joined(folders.root, "res");
    folders.writeFolder = joined(user.dataHome, kProgramFolderName);
    return folders;
}

GameFolders GameFolders::find(const std::string& executable, const UserFolders& user) {
    if (!executable.empty()) {
        const fs::path programs = fs::path(executable).parent_path();
        const fs::path installedRoot = programs / kInstalledRootFromPrograms;
        // Tested before the source tree, so an installation wins where both are present. With
        // programs in /usr/games and the default above, the folder tried is
        // /usr/share/games/coilquest.
        if (isFolder(installedRoot)) {
            std::error_code error;
            // Resolves symbolic links and ".." on disk; if that fails, the path is tidied as text
            // instead.
            const fs::path root = fs::weakly_canonical(installedRoot, error);
            return installed(error ? installedRoot.lexically_normal().string() : root.string(),
                             user);
        }
        if (isFolder(programs / ".." / "data")) return sourceTreeBin(programs.string());
    }
    return workingDirectory();
}

std::string thisExecutable() {
    std::error_code error;
    // The link is provided by Linux's /proc. When it cannot be read, the empty result sends find()
    // to the working directory layout.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

GameFolders GameFolders::forThisProgram() {
    return find(thisExecutable(), UserFolders::current());
}
