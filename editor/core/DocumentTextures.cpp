#include "DocumentTextures.h"

#include "CSGGroup.h"
#include "ForEachNode.h"
#include "TextureMapping.h"

void DocumentTextures::startNew() {
    textureTable.assign(1, TextureEntry{kFallbackName, 1});
    pendingLoad.push_back(0);
    texturesDirty = true;
}

int DocumentTextures::startOpened(const std::vector<std::string>& names, CSGGroup& root) {
    textureTable.assign(1, TextureEntry{kFallbackName, 0});
    pendingLoad.push_back(0);
    // Slots past kMaxSlots could have no GL name: the list stops there.
    for (size_t i = 0; i < names.size() && textureTable.size() < size_t(kMaxSlots); ++i) {
        textureTable.push_back(TextureEntry{names[i], 0});
        pendingLoad.push_back(int(i + 1));
    }
    int misplaced = 0;
    countReferences(root, misplaced);
    texturesDirty = true;
    return misplaced;
}

void DocumentTextures::countReferences(CSGGroup& group, int& misplaced) {
    forEachNode(group, [&](CSGNode& node) {
        auto* mapping = dynamic_cast<TextureMapping*>(&node);
        if (!mapping) return;
        int slot = mapping->getTextureID();
        if (slot < 0 || size_t(slot) >= textureTable.size()) {
            mapping->setTextureID(0);
            mapping->setNeedsRebind(true);
            slot = 0;
            ++misplaced;
        }
        ++textureTable[size_t(slot)].refCount;
    });
}

void DocumentTextures::releaseAll() {
    for (size_t i = 0; i < textureTable.size(); ++i) pendingDelete.push_back(int(i));
    textureTable.clear();
    pendingLoad.clear();
}

void DocumentTextures::release(int slot) {
    if (slot < 0 || size_t(slot) >= textureTable.size()) return;
    TextureEntry& entry = textureTable[size_t(slot)];
    --entry.refCount;
    if (slot != 0 && entry.refCount == 0) {
        entry.name.clear();
        pendingDelete.push_back(slot);
    }
}

DocumentTextures::Assigned DocumentTextures::assign(TextureMapping& mapping,
                                                    const std::string& path) {
    const int old = mapping.getTextureID();
    size_t firstFree = 0;
    for (size_t i = 1; i < textureTable.size(); ++i) {
        if (!path.empty() && textureTable[i].name == path) {
            if (int(i) == old) return Assigned::Shared;  // already there
            release(old);
            ++textureTable[i].refCount;
            mapping.setTextureName(textureIds[i]);
            mapping.setTextureID(int(i));
            return Assigned::Shared;
        }
        if (firstFree == 0 && textureTable[i].refCount == 0) firstFree = i;
    }
    // The old slot is freed first when this mapping was its only user.
    const bool oldFrees = old > 0 && size_t(old) < textureTable.size() &&
                          textureTable[size_t(old)].refCount == 1;
    if (firstFree == 0 && !oldFrees && textureTable.size() >= size_t(kMaxSlots))
        return Assigned::Refused;
    release(old);
    // The first freed slot, counting the old one once it is freed.
    size_t slot = firstFree;
    if (oldFrees && (slot == 0 || size_t(old) < slot)) slot = size_t(old);
    if (slot == 0) {
        slot = textureTable.size();
        textureTable.push_back(TextureEntry{path, 1});
    } else {
        textureTable[slot] = TextureEntry{path, 1};
    }
    pendingLoad.push_back(int(slot));
    mapping.setNeedsRebind(true);
    mapping.setTextureID(int(slot));
    texturesDirty = true;
    return Assigned::New;
}

std::vector<std::string> DocumentTextures::fileList() const {
    std::vector<std::string> names;
    for (size_t i = 1; i < textureTable.size(); ++i) names.push_back(textureTable[i].name);
    return names;
}
