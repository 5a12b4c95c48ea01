/*
 * Passes one sky box node between the tree and held_, with level->cubeMap set while it is in the
 * tree and null while it is out. sky_ keeps the same address throughout, whoever owns the node.
 * held_ also tells the state: putIn() does nothing when it is empty, takeOut() nothing when it is
 * full.
 */
#include "SkyBoxCommand.h"

#include <algorithm>

#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"

std::unique_ptr<SkyBoxCommand> SkyBoxCommand::switchOn(CLevelMapDoc& doc) {
    if (!doc.level || doc.level->cubeMap) return nullptr;
    auto sky = std::make_unique<CICubeMapNode>();
    sky->TextureBaseName = kDefaultBaseName;
    sky->fileFolder = doc.folders.levelFolder;
    std::unique_ptr<SkyBoxCommand> c(
        new SkyBoxCommand(doc, doc.level->rootGroup, 0, sky.get(), true));
    // The constructor got just the raw pointer; the node is handed over here so that the first
    // redo() has something to insert.
    c->held_ = std::move(sky);
    return c;
}

std::unique_ptr<SkyBoxCommand> SkyBoxCommand::switchOff(CLevelMapDoc& doc) {
    if (!doc.level || !doc.level->cubeMap) return nullptr;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!doc.level->rootGroup.findNode(doc.level->cubeMap, position, parent)) return nullptr;
    return std::unique_ptr<SkyBoxCommand>(
        new SkyBoxCommand(doc, *parent, position, doc.level->cubeMap, false));
}

void SkyBoxCommand::putIn() {
    if (!held_) return;
    doc_.insertChild(parent_, position_, std::move(held_));
    doc_.level->cubeMap = sky_;
}

void SkyBoxCommand::takeOut() {
    if (held_) return;
    auto& c = parent_.children;
    unsigned position = position_;
    // The node may no longer be at position_, so it is searched for and accepted only as a direct
    // child of the same group.
    if (position >= c.size() || c[position].get() != sky_) {
        CSGGroup* parent = nullptr;
        if (!parent_.findNode(sky_, position, parent) || parent != &parent_) return;
    }
    std::unique_ptr<CSGNode> node = doc_.removeChild(parent_, position);
    // The child taken out is sky_ itself: the command holds it as what it is.
    held_.reset(static_cast<CICubeMapNode*>(node.release()));
    doc_.level->cubeMap = nullptr;
}
