#pragma once

#include <memory>
#include <string>

#include "LevelReader.h"

// A level file read with the programs' reader, with what the scanner and the
// parser said on the way kept aside instead of being mixed into our output.
struct LoadedLevel {
    std::unique_ptr<LevelReader> reader;  // set when the file was read and parsed
    bool opened = false;                  // false: the file could not be opened
    std::string openError;                // why it could not be opened
    std::string parserMessages;           // what the reader wrote on standard error
    std::string skippedCharacters;        // characters the scanner skipped inside tags or comments
};

// Reads `path` like the game and the editor do (xmlParseFile, then the
// LevelReader's rootGroup).
LoadedLevel loadLevel(const std::string& path);

// Runs `action` with standard output and standard error going to temporary
// files, and hands back what was written to each.
template <class Action>
void captureStandardStreams(Action&& action, std::string& out, std::string& err);

// Implementation detail of captureStandardStreams.
class StreamCapture {
public:
    StreamCapture();
    ~StreamCapture();
    void finish(std::string& out, std::string& err);

private:
    int savedOut_ = -1, savedErr_ = -1;
    FILE* outFile_ = nullptr;
    FILE* errFile_ = nullptr;
    bool finished_ = false;
};

template <class Action>
void captureStandardStreams(Action&& action, std::string& out, std::string& err) {
    StreamCapture capture;
    action();
    capture.finish(out, err);
}
