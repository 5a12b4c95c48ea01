#pragma once

class CSGGroup;
class GameSettingsNode;
class TexturesNode;
class CICubeMapNode;
class LevelGroupNode;
class LevelFloor;

// A level's tree and its one-of-a-kind nodes, seen without owning them: what
// the check and the survey read. A reader gives the level it read; the
// editor gives its tree with the settings and texture list it would write.
struct LevelParts {
    const CSGGroup* root = nullptr;
    const GameSettingsNode* gameSettings = nullptr;
    const TexturesNode* texturesNode = nullptr;
    const CICubeMapNode* cubeMap = nullptr;
    const LevelGroupNode* levelGroup = nullptr;
    const LevelFloor* floor = nullptr;
};
