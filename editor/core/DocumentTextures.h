#pragma once

#include <string>
#include <vector>

class CSGGroup;
class TextureMapping;

// One texture slot of the level being edited: the file as chosen (empty for
// a freed slot) and how many floors and walls use it.
struct TextureEntry {
    std::string name;
    int refCount = 0;
    bool operator==(const TextureEntry& o) const {
        return name == o.name && refCount == o.refCount;
    }
};

// The document's texture table. Slot 0 always holds the fallback picture and
// is never freed; slots 1 and up are the level file's texture list in order.
// A slot whose count falls to 0 keeps its place with an empty name (so every
// stored TextureID keeps its meaning) and is reused by the next new picture.
// The table names files only: the preview loads the pictures into GL
// textures of its own, comparing each slot's name with what it loaded.
class DocumentTextures {
public:
    static constexpr int kMaxSlots = 1000;
    static constexpr const char* kFallbackName = "../data/Textures/Special/no_texture.tga";

    std::vector<TextureEntry> textureTable;

    // A new level: slot 0 alone, used by the new floor.
    void startNew();
    // An opened level: slot 0 and the file's list, counted over the tree. A
    // floor or wall whose TextureID names no slot is put on slot 0; returns
    // how many were.
    int startOpened(const std::vector<std::string>& names, CSGGroup& root);
    // The level goes: no slots.
    void releaseAll() { textureTable.clear(); }

    enum class Assigned { Shared, New, Refused };
    // Gives a floor or wall the picture at `path`: a slot that already holds
    // it is shared; otherwise the first freed slot is reused, or a slot is
    // added. With all kMaxSlots slots in use a new picture is refused and
    // nothing changes.
    Assigned assign(TextureMapping& mapping, const std::string& path);
    // Drops one reference to `slot`; a slot other than 0 left unused is freed
    // (its name emptied).
    void release(int slot);
    // One more floor or wall on `slot` (a new wall takes slot 0).
    void addReference(int slot) { ++textureTable[size_t(slot)].refCount; }
    // The name of `slot`; empty for a slot the table does not have.
    std::string slotName(int slot) const;

    bool operator==(const DocumentTextures& o) const { return textureTable == o.textureTable; }
    bool operator!=(const DocumentTextures& o) const { return !(*this == o); }

    // The list the level file stores: slots 1 to the end, freed ones as empty names.
    std::vector<std::string> fileList() const;

private:
    void countReferences(CSGGroup& group, int& misplaced);
};
