#include "LevelFile.h"

#include <filesystem>

LoadedLevel loadLevel(const std::string& path) {
    LoadedLevel result;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        result.openError = "is a directory";
        return result;
    }
    auto reader = std::make_unique<LevelReader>();
    LevelLoadResult loaded = reader->load(path.c_str());
    result.opened = loaded.opened;
    if (!loaded.opened) {
        result.openError = loaded.openError;
        return result;
    }
    for (const XmlDiagnostic& d : loaded.diagnostics) {
        if (d.kind == XmlDiagnostic::Message)
            result.parserMessages += d.text + "\n";
        else if (d.kind == XmlDiagnostic::Echo)
            result.skippedCharacters += d.text;
        else
            result.skippedCharacters += d.text + "\n";
    }
    result.diagnostics = std::move(loaded.diagnostics);
    if (loaded) result.reader = std::move(reader);
    return result;
}
