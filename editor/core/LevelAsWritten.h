#pragma once

#include <cstdio>
#include <string>

#include "GameSettingsNode.h"
#include "LevelParts.h"
#include "TexturesNode.h"

class LevelReader;
class SnakeStartMarker;
class DocumentTextures;

// The level being edited as its file will hold it, made without changing
// the document: the tree as it is, with the game settings taking the start
// from the marker and the texture list made from the texture table. Saving
// writes it and the level check reads it, so both see the same level.
//
// It refers to the document's tree: it is made, used and dropped while the
// tree does not change.
class LevelAsWritten {
public:
    LevelAsWritten(const LevelReader& level, const SnakeStartMarker* start,
                   const DocumentTextures& textures);

    // The level file's text.
    std::string text() const;
    void write(FILE* out) const;
    // The tree and its one-of-a-kind nodes, the settings and texture list
    // being this object's own.
    LevelParts parts() const;
    const GameSettingsNode& settings() const { return settings_; }
    const TexturesNode& textureList() const { return list_; }

private:
    const LevelReader& level_;
    GameSettingsNode settings_;
    TexturesNode list_;
};
