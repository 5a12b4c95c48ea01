/*
 * Keeps a text copy of a level's unsaved work with a .path note beside it, and finds the copies
 * worth offering again. Writing and discarding both go from the level's path to the file name
 * through stemFor, so they meet at the same file. The hash in that name cannot be turned back into
 * a path, so recoverable reads the path from the note.
 */
#include "LevelBackup.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// The file stem of a level's backup: a hash of its full path, or the
// process for a level never saved.
std::string stemFor(const std::string& levelPath) {
    if (levelPath.empty()) return "untitled-" + std::to_string(getpid());
    std::error_code error;
    // Links and dot segments are resolved, so two spellings of one path share a backup; the file
    // itself need not exist.
    const fs::path full = fs::weakly_canonical(levelPath, error);
    const std::string key = error ? levelPath : full.string();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(key));
    return std::string("level-") + hex;
}

// Writes `text` to `path` whole or not at all.
bool writeAtomically(const fs::path& path, const std::string& text, std::string* error) {
    std::string why;
    if (writeFileAtomically(path.string(), text, why)) return true;
    if (error) *error = why;
    return false;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

LevelBackup::LevelBackup(std::string folder) : folder_(std::move(folder)) {}

std::string LevelBackup::backupFile(const std::string& levelPath) const {
    return (fs::path(folder_) / (stemFor(levelPath) + ".xml")).string();
}

bool LevelBackup::write(const std::string& levelPath, const std::string& text, std::string* error) {
    std::error_code e;
    fs::create_directories(folder_, e);
    if (e) {
        if (error) *error = e.message();
        return false;
    }
    const fs::path file = backupFile(levelPath);
    fs::path note = file;
    note.replace_extension(".path");
    std::string full = levelPath;
    if (!levelPath.empty()) {
        const fs::path absolute = fs::absolute(levelPath, e);
        if (!e) full = absolute.lexically_normal().string();
    }
    // The note goes first: if the text then fails, a new note is left alone, which recoverable
    // passes over because it looks for .xml files. For a level never saved the note is just a line
    // end.
    return writeAtomically(note, full + "\n", error) && writeAtomically(file, text, error);
}

void LevelBackup::discard(const std::string& levelPath) {
    removeBackup(backupFile(levelPath));
    written_ = false;
}

void LevelBackup::removeBackup(const std::string& backupFile) {
    std::error_code e;
    fs::path file = backupFile;
    fs::remove(file, e);
    file.replace_extension(".path");
    fs::remove(file, e);
}

std::vector<LevelBackup::Recoverable> LevelBackup::recoverable() const {
    std::vector<Recoverable> found;
    std::error_code e;
    // A missing folder sets `e`, so the loop does not run and nothing is offered.
    for (fs::directory_iterator it(folder_, e), end; !e && it != end; it.increment(e)) {
        const fs::path file = it->path();
        if (file.extension() != ".xml") continue;
        fs::path note = file;
        note.replace_extension(".path");
        std::string levelPath = readAll(note);
        while (!levelPath.empty() && (levelPath.back() == '\n' || levelPath.back() == '\r'))
            levelPath.pop_back();
        const std::string stem = file.stem().string();
        if (levelPath.empty()) {
            // A level never saved: offered once the editor that wrote it is gone.
            const std::string prefix = "untitled-";
            if (stem.rfind(prefix, 0) != 0) continue;
            // "untitled-4711" gives 4711. Signal 0 sends nothing and only asks whether the process
            // exists; numbers of 0 or less are kept from kill, which would take them for process
            // groups.
            const pid_t pid = pid_t(std::atol(stem.c_str() + prefix.size()));
            if (pid == getpid() || (pid > 0 && kill(pid, 0) == 0)) continue;
        } else {
            std::error_code t;
            const auto levelTime = fs::last_write_time(levelPath, t);
            // Equal times count as saved. A level file that is gone sets `t`, so its backup is
            // still offered.
            if (!t && levelTime >= fs::last_write_time(file, t)) continue;
        }
        found.push_back({file.string(), levelPath});
    }
    return found;
}
