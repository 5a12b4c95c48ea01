/*
 * Keeps the texture slots and their use counts in step with the TextureIDs stored in the tree. A
 * level starts its table with startNew or startOpened; after that assign moves one reference from
 * the old slot to the new one. TextureIDs are plain indexes into the table, so a slot is emptied
 * in place and not erased.
 */
#include "DocumentTextures.h"

#include "CSGGroup.h"
#include "ForEachNode.h"
#include "TextureMapping.h"

void DocumentTextures::startNew() {
    textureTable.assign(1, TextureEntry{kFallbackName, 1});
}

int DocumentTextures::startOpened(const std::vector<std::string>& names, CSGGroup& root) {
    // Slot 0 starts at 0 here, not 1 as in startNew, because countReferences adds the real users.
    textureTable.assign(1, TextureEntry{kFallbackName, 0});
    // Slots past kMaxSlots could have no GL texture: the list stops there.
    for (size_t i = 0; i < names.size() && textureTable.size() < size_t(kMaxSlots); ++i)
        textureTable.push_back(TextureEntry{names[i], 0});
    int misplaced = 0;
    countReferences(root, misplaced);
    return misplaced;
}

void DocumentTextures::countReferences(CSGGroup& group, int& misplaced) {
    forEachNode(group, [&](CSGNode& node) {
        auto* mapping = dynamic_cast<TextureMapping*>(&node);
        if (!mapping) return;
        int slot = mapping->getTextureID();
        // An ID whose name was cut off by the slot limit ends up here too.
        if (slot < 0 || size_t(slot) >= textureTable.size()) {
            mapping->setTextureID(0);
            slot = 0;
            ++misplaced;
        }
        ++textureTable[size_t(slot)].refCount;
    });
}

void DocumentTextures::release(int slot) {
    if (slot < 0 || size_t(slot) >= textureTable.size()) return;
    TextureEntry& entry = textureTable[size_t(slot)];
    --entry.refCount;
    if (slot != 0 && entry.refCount == 0) entry.name.clear();
}

DocumentTextures::Assigned DocumentTextures::assign(TextureMapping& mapping,
                                                    const std::string& path) {
    const int old = mapping.getTextureID();
    size_t firstFree = 0;
    for (size_t i = 1; i < textureTable.size(); ++i) {
        // A listed picture with no users still matches, and its count goes from 0 to 1. An empty
        // path is kept from matching a freed slot's empty name.
        if (!path.empty() && textureTable[i].name == path) {
            if (int(i) == old) return Assigned::Shared;  // already there
            release(old);
            ++textureTable[i].refCount;
            mapping.setTextureID(int(i));
            return Assigned::Shared;
        }
        if (firstFree == 0 && textureTable[i].refCount == 0) firstFree = i;
    }
    // The old slot is freed first when this mapping was its only user.
    const bool oldFrees =
        old > 0 && size_t(old) < textureTable.size() && textureTable[size_t(old)].refCount == 1;
    // Tested before release, so a refused mapping keeps its old slot and count.
    if (firstFree == 0 && !oldFrees && textureTable.size() >= size_t(kMaxSlots))
        return Assigned::Refused;
    release(old);
    // The first freed slot, counting the old one once it is freed.
    size_t slot = firstFree;
    // With old slot 3 freed and slot 5 free, 3 is taken; with slot 2 free, 2 is taken and 3 stays
    // empty.
    if (oldFrees && (slot == 0 || size_t(old) < slot)) slot = size_t(old);
    if (slot == 0) {
        slot = textureTable.size();
        textureTable.push_back(TextureEntry{path, 1});
    } else {
        textureTable[slot] = TextureEntry{path, 1};
    }
    mapping.setTextureID(int(slot));
    return Assigned::New;
}

std::vector<std::string> DocumentTextures::fileList() const {
    std::vector<std::string> names;
    for (size_t i = 1; i < textureTable.size(); ++i) names.push_back(textureTable[i].name);
    return names;
}

std::string DocumentTextures::slotName(int slot) const {
    return slot >= 0 && size_t(slot) < textureTable.size() ? textureTable[size_t(slot)].name
                                                           : std::string();
}
