#include "LevelFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "XmlElement.h"
#include "XmlParser.h"

namespace {
std::string readAll(FILE* f) {
    std::string text;
    if (!f) return text;
    fflush(f);
    rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    return text;
}
}  // namespace

StreamCapture::StreamCapture() {
    fflush(stdout);
    fflush(stderr);
    outFile_ = tmpfile();
    errFile_ = tmpfile();
    if (!outFile_ || !errFile_) return;  // nothing is captured; output goes where it went
    savedOut_ = dup(STDOUT_FILENO);
    savedErr_ = dup(STDERR_FILENO);
    if (savedOut_ >= 0) dup2(fileno(outFile_), STDOUT_FILENO);
    if (savedErr_ >= 0) dup2(fileno(errFile_), STDERR_FILENO);
}

void StreamCapture::finish(std::string& out, std::string& err) {
    if (finished_) return;
    finished_ = true;
    fflush(stdout);
    fflush(stderr);
    if (savedOut_ >= 0) {
        dup2(savedOut_, STDOUT_FILENO);
        close(savedOut_);
        savedOut_ = -1;
    }
    if (savedErr_ >= 0) {
        dup2(savedErr_, STDERR_FILENO);
        close(savedErr_);
        savedErr_ = -1;
    }
    out = readAll(outFile_);
    err = readAll(errFile_);
    if (outFile_) fclose(outFile_);
    if (errFile_) fclose(errFile_);
    outFile_ = errFile_ = nullptr;
}

StreamCapture::~StreamCapture() {
    std::string out, err;
    finish(out, err);
}

LoadedLevel loadLevel(const std::string& path) {
    LoadedLevel result;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        result.openError = "is a directory";
        return result;
    }
    if (FILE* f = fopen(path.c_str(), "r")) {
        result.opened = true;
        fclose(f);
    } else {
        result.openError = strerror(errno);
        return result;
    }
    auto reader = std::make_unique<LevelReader>();
    bool parsed = false;
    captureStandardStreams(
        [&] {
            std::unique_ptr<XmlElement> root = xmlParseFile(path.c_str());
            if (!root) return;
            reader->rootGroup.xmlRead(*root, *reader);
            parsed = true;
        },
        result.skippedCharacters, result.parserMessages);
    if (parsed) result.reader = std::move(reader);
    return result;
}
