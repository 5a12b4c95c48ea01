/*
 * Loads a level file and joins what loading reported with what the check of its tree finds.
 */
#include "LevelFile.h"

#include <filesystem>

LoadedLevel loadLevel(const std::string& path) {
    LoadedLevel result;
    std::error_code ec;
    // Refused up front, because some systems open a directory like a file and fail only on
    // reading.
    if (std::filesystem::is_directory(path, ec)) {
        result.load.opened = false;
        result.load.openError = "is a directory";
        return result;
    }
    auto reader = std::make_unique<LevelReader>();
    result.load = reader->load(path.c_str());
    if (!result.load.opened) return result;
    result.parserMessages = result.load.messageText();
    result.skippedCharacters = result.load.echoedText();
    // Handed over only after a successful load, so a null reader means there is no tree to check.
    if (result.load) result.reader = std::move(reader);
    return result;
}

std::vector<Finding> checkLevel(const LoadedLevel& level, const std::string& fileFolder) {
    std::vector<Finding> findings = checkLoad(level.load);
    if (level.reader) {
        const std::vector<Finding> more = checkLevel(*level.reader, fileFolder);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    return findings;
}
