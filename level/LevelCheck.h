#pragma once

#include <string>
#include <vector>

class CSGNode;
class LevelReader;
struct LevelParts;
struct LevelLoadResult;

// One thing the level check found.
struct Finding {
    enum Severity { Error, Warning };
    Severity severity;
    std::string message;
    // The node it concerns, in the checked tree (so that an editor can select
    // it); nullptr when it concerns the level as a whole.
    const CSGNode* node = nullptr;
};

// What reading a level file said, as findings of the whole level: a file that
// could not be opened or parsed gives errors (nothing else can be checked
// then); a read level gives a warning for each of the reader's messages and
// one for the characters the scanner skipped.
std::vector<Finding> checkLoad(const LevelLoadResult& load);

// What makes a read level unplayable (errors) or suspicious (warnings).
// File names inside the level (textures, sky-box faces) are taken from
// `folder`, the game's bin/ (pathFrom in GameFolders.h: an installed game
// has no bin/, names are joined to it as text); empty: the working
// directory.
std::vector<Finding> checkLevel(const LevelReader& reader, const std::string& folder = "");
std::vector<Finding> checkLevel(const LevelParts& level, const std::string& folder = "");

bool hasErrors(const std::vector<Finding>& findings);
