#pragma once

#include <memory>
#include <string>
#include <vector>

class LevelReader;

// Reading a level file for editing, apart from the edits made to it.
namespace levelfiles {

// A level read from a file, ready to edit: the one-of-a-kind nodes it lacked
// are made with their defaults, and the settings and texture list are among
// the root's children. `mended` says what had to be mended, `messages` what
// the reader said; `error`, when there is no level, why the file could not be
// read.
struct Opened {
    std::unique_ptr<LevelReader> level;
    std::vector<std::string> mended;
    std::string messages;
    std::string error;
};
Opened open(const std::string& path);

// An empty level completed with the default nodes: settings, texture list and
// level group in the root, a 20 x 16 floor in the group.
std::unique_ptr<LevelReader> newLevel();

// Makes the one-of-a-kind nodes `reader` lacks with their defaults and puts a
// settings node or texture list found deeper in the tree among the root's
// children. Returns what was added or moved, as words for a note.
std::vector<std::string> complete(LevelReader& reader, std::vector<std::string>* moved = nullptr);

}  // namespace levelfiles
