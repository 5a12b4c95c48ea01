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
    const std::string text = doc.levelText();
    std::string name =
        (std::filesystem::temp_directory_path() / "coilquest-play-XXXXXX.xml").string();
    // The unique name is taken first; the level then replaces the empty file.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    close(fd);
    std::string why;
    if (!writeFileAtomically(name, text, why)) {
        if (error) *error = why;
        unlink(name.c_str());
        return false;
    }
    levelFile_ = name;
    return true;
}

std::vector<std::string> PlayLevel::command() const {
    return {player, "--windowed", "--level", levelFile_};
}

void PlayLevel::finished() {
    if (!levelFile_.empty()) unlink(levelFile_.c_str());
    levelFile_.clear();
}
