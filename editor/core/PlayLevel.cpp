/*
 * Keeps one temporary copy of the level on disk for the game: prepare() makes the file, update()
 * rewrites it and finished() removes it. A non-empty levelFile_ means that a copy is prepared.
 */
#include "PlayLevel.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "AtomicFile.h"
#include "CLevelMapDoc.h"

bool PlayLevel::prepare(CLevelMapDoc& doc, std::string* error) {
    finished();
    // The 4 passed to mkstemps is the length of ".xml", which follows the six X it fills in.
    std::string name =
        (std::filesystem::temp_directory_path() / "coilquest-play-XXXXXX.xml").string();
    // The unique name is taken first; the level then replaces the empty file.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    close(fd);
    // Set before update(), which refuses to write without a name; if that fails, finished()
    // deletes the file just made.
    levelFile_ = name;
    if (!update(doc, error)) {
        finished();
        return false;
    }
    return true;
}

bool PlayLevel::update(CLevelMapDoc& doc, std::string* error) {
    std::string why;
    if (levelFile_.empty() || !writeFileAtomically(levelFile_, doc.levelText(), why)) {
        if (error) *error = levelFile_.empty() ? "no game is prepared" : why;
        return false;
    }
    levelPath_ = doc.pathName();
    return true;
}

std::vector<std::string> PlayLevel::command() const {
    return {player, "--windowed", "--level", levelFile_, "--watch"};
}

void PlayLevel::finished() {
    if (!levelFile_.empty()) unlink(levelFile_.c_str());
    levelFile_.clear();
}
