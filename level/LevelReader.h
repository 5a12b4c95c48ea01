#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CSGNodeFactory.h"
#include "LevelParts.h"
#include "XmlParser.h"

class GameSettingsNode;
class TexturesNode;
class CICubeMapNode;
class LevelGroupNode;
class LevelFloor;

// The outcome of reading a level file: whether the tree was read, and what
// the parser and the reader said (printDiagnostics prints it as the programs
// always have).
struct LevelLoadResult {
    bool ok = false;
    bool opened = true;     // false: the file could not be opened
    std::string openError;  // the system's reason, when it could not be opened
    std::vector<XmlDiagnostic> diagnostics;

    explicit operator bool() const { return ok; }
    // The parser's and the reader's messages, a line each (the programs print
    // them on standard error).
    std::string messageText() const;
    // What the programs echo on standard output: the characters the scanner
    // skipped inside tags or comments, and the reader's notices, a line each.
    std::string echoedText() const;
};

// The node factory for level files. It remembers the level's one-of-a-kind
// nodes (the last of each kind read); they point into the tree and own nothing.
class LevelReader : public CSGNodeFactory {
public:
    GameSettingsNode* gameSettings = nullptr;
    TexturesNode* texturesNode = nullptr;
    CICubeMapNode* cubeMap = nullptr;
    LevelGroupNode* levelGroup = nullptr;
    LevelFloor* floor = nullptr;

    // The tree and the remembered nodes, for the check and the survey.
    LevelParts parts() const;

    std::unique_ptr<CSGNode> createNode(const XmlElement& element) override;
    void clear() override;

    // The name path of the nearest node of the playing field under window
    // position (x, y) (y from the top), drawn at `time`: 0, the branch's
    // position in levelGroup, and deeper positions; {-1} when nothing is hit.
    // The caller's context is current with the model-view matrix of the view.
    virtual std::vector<int> pick(int x, int y, float time);

    // Parses `path` (or `text`) and reads it into rootGroup. Fails when the
    // file cannot be opened or parsed, saying why; nothing is printed.
    LevelLoadResult load(const char* path);
    LevelLoadResult loadText(std::string_view text);
    // Reads a parsed tree into rootGroup, with the parse's diagnostics.
    LevelLoadResult read(XmlParseResult parsed);
};

// The name path of the nearest record `draw` leaves in GL's selection buffer
// under window position (x, y) (y from the top), drawn through a pick matrix
// of 4 x 4 pixels with the current projection; {-1} when nothing is hit. The
// caller's context is current with the model-view matrix of the view; `draw`
// pushes the names below the first (0).
std::vector<int> pickNearest(int x, int y, const std::function<void()>& draw);
