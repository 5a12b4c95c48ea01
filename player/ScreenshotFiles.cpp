/*
 * Works out where a screenshot goes: the folder from the desktop's user-dirs file with a fallback
 * under the home, and a name there from a local time stamp. Both functions just build paths and
 * create nothing on disk.
 */
#include "ScreenshotFiles.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string picturesFolder(const std::string& configHome, const std::string& home) {
    std::ifstream dirs(fs::path(configHome) / "user-dirs.dirs");
    std::string line, found;
    const std::string key = "XDG_PICTURES_DIR=\"";
    // A missing file leaves the stream failed, so the loop does not run and the fallback is
    // returned.
    while (std::getline(dirs, line)) {
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;  // only these two forms are valid in the file
        // A folder that is the home itself means "no pictures folder".
        if ((fs::path(value) / "").lexically_normal() == (fs::path(home) / "").lexically_normal())
            continue;
        // No break here: when the key stands on several lines, the last usable one wins.
        found = value;
    }
    return found.empty() ? (fs::path(home) / "Pictures").string() : found;
}

std::string freeScreenshotName(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "coilquest-%Y%m%d-%H%M%S", &local);
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::string name =
            std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
        const fs::path path = fs::path(folder) / name;
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (!fs::exists(fs::symlink_status(path, error))) return path.string();
    }
}
