#include "PlayLevel.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "CLevelMapDoc.h"

bool PlayLevel::prepare(CLevelMapDoc& doc, std::string* error) {
    finished();
    const std::string text = doc.levelText();
    std::string name =
        (std::filesystem::temp_directory_path() / "coilquest-play-XXXXXX.xml").string();
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = std::strerror(errno);
            close(fd);
            unlink(name.c_str());
            return false;
        }
        done += size_t(n);
    }
    if (close(fd) != 0) {
        if (error) *error = std::strerror(errno);
        unlink(name.c_str());
        return false;
    }
    levelFile_ = name;
    return true;
}

std::vector<std::string> PlayLevel::command() const {
    return {kPlayer, "--windowed", "--level", levelFile_};
}

void PlayLevel::finished() {
    if (!levelFile_.empty()) unlink(levelFile_.c_str());
    levelFile_.clear();
}
