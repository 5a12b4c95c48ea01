#pragma once

#include <memory>
#include <vector>

#include "CSGNodeFactory.h"

class GameSettingsNode;
class TexturesNode;
class CICubeMapNode;
class LevelGroupNode;
class LevelFloor;

// The node factory for level files. It remembers the level's one-of-a-kind
// nodes (the last of each kind read); they point into the tree and own nothing.
class LevelReader : public CSGNodeFactory {
public:
    GameSettingsNode* gameSettings = nullptr;
    TexturesNode* texturesNode = nullptr;
    CICubeMapNode* cubeMap = nullptr;
    LevelGroupNode* levelGroup = nullptr;
    LevelFloor* floor = nullptr;

    std::unique_ptr<CSGNode> createNode(const XmlElement& element) override;
    void clear() override;

    // The name path of the nearest node of the playing field under window
    // position (x, y) (y from the top), drawn at `time`: 0, the branch's
    // position in levelGroup, and deeper positions; {-1} when nothing is hit.
    // The caller's context is current with the model-view matrix of the view.
    virtual std::vector<int> pick(int x, int y, float time);

    // Parses `path` and reads it into rootGroup. Returns false when the file
    // cannot be opened or parsed (the parser has said why on standard error).
    bool load(const char* path);
};
