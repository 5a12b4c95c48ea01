#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelReader.h"

// A level file read with the programs' reader, with what the scanner, the
// parser and the reader said on the way.
struct LoadedLevel {
    std::unique_ptr<LevelReader> reader;  // set when the file was read and parsed
    LevelLoadResult load;                 // whether it was opened and read, and what was said
    std::string parserMessages;           // the messages, a line each, as the programs print them
    std::string skippedCharacters;        // what the programs print on standard output: characters
                                    // skipped inside tags or comments, and the reader's notices
};

// Reads `path` like the game and the editor do.
LoadedLevel loadLevel(const std::string& path);

// What reading said, then, when the level was read, what the check of its
// tree finds (file names inside the level taken from `fileFolder`, the
// game's bin/; empty: the working directory).
std::vector<Finding> checkLevel(const LoadedLevel& level, const std::string& fileFolder = "");
