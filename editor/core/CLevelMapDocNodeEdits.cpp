// The document's edits of walls and items: made in the plan, moved, turned,
// inserted, deleted, given pictures and types; the sky box.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "AtomicFile.h"
#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelAsWritten.h"
#include "LevelClipboard.h"
#include "LevelFiles.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "PlanGrid.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "commands/AddRemoveNodesCommand.h"
#include "commands/AssignTextureCommand.h"
#include "commands/ChangeFieldsCommand.h"
#include "commands/ChangeItemTypeCommand.h"
#include "commands/MoveNodesCommand.h"
#include "commands/ResizeWallCommand.h"
#include "commands/RotateNodesCommand.h"
#include "commands/SkyBoxCommand.h"
#include "commands/SkyBoxImageCommand.h"
#include "commands/TransformNodeCommand.h"

// The wall already stands in the tree when this is called, so the step is recorded, not performed.
// A wall that is not found in the level group is ignored.
void CLevelMapDoc::wallCreated(Wall* wall) {
    if (!level || !level->levelGroup || !wall) return;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!level->levelGroup->findNode(wall, position, parent)) return;
    // The step takes the texture table as it was and as it will be, so the new reference is added
    // to a copy first.
    DocumentTextures with = textures;
    with.addReference(wall->getTextureID());
    record(AddRemoveNodesCommand::added("Create Wall", *this, {{parent, position, wall}}, textures,
                                        with));
    // Recording came after the fact, so the document's own table is brought up to date here.
    textures = with;
    texturesChanged();
    nodesWereAdded.notify();
}

// Takes a wall out again without a history step. The texture table is left alone because a wall
// gets its reference only in wallCreated().
void CLevelMapDoc::discardWall(Wall* wall) {
    if (!level || !level->levelGroup) return;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!level->levelGroup->findNode(wall, position, parent)) return;
    removeChild(*parent, position);
}

// The nodes already stand at their new places; the caller supplies the old ones and the new ones
// are read from the nodes. Null nodes are skipped, and a drag that ends where it began records
// nothing.
void CLevelMapDoc::nodesMoved(const std::vector<std::pair<PlacedNode*, NodePlacement>>& before) {
    std::vector<PlacementCommand::Change> changes;
    for (const auto& [node, placement] : before)
        if (node) changes.push_back({node, placement, NodePlacement::of(*node)});
    auto command = std::make_unique<MoveNodesCommand>(std::move(changes));
    if (command->changesAnything()) record(std::move(command));
}

// Only x and z are known from before, so the rest of the old placement is copied from the present
// one and shows no change. A node now at x 5 that came from x 2 is recorded as a move from 2 to 5.
void CLevelMapDoc::nodeMoved(PlacedNode* node, float fromX, float fromZ) {
    if (!node) return;
    NodePlacement before = NodePlacement::of(*node);
    before.x = fromX;
    before.z = fromZ;
    nodesMoved({{node, before}});
}

// Like nodesMoved(), called after the fact, but with the whole old placement, since resizing may
// alter more than the position.
void CLevelMapDoc::wallResized(Wall* wall, const NodePlacement& before) {
    if (!wall) return;
    auto command = std::make_unique<ResizeWallCommand>(
        std::vector<PlacementCommand::Change>{{wall, before, NodePlacement::of(*wall)}});
    if (command->changesAnything()) record(std::move(command));
}

// The command built for the first test is thrown away. The one that counts is built inside the
// callback, from the selection as it stands at that moment, and only it carries the nudge flag. A
// null result means there is no step to perform.
bool CLevelMapDoc::moveSelection(float dx, float dz, bool nudge) {
    // Nothing that moves: no gesture ends.
    if (!MoveNodesCommand::by(selection_.nodes(), dx, dz)->changesAnything()) return false;
    return perform([&]() -> std::unique_ptr<EditCommand> {
        auto command = MoveNodesCommand::by(selection_.nodes(), dx, dz, nudge);
        if (!command->changesAnything()) return nullptr;
        return command;
    });
}

// Turns the selection by a quarter about the pivot, with the same trial command first as
// moveSelection(), so a turn that changes nothing makes no step.
bool CLevelMapDoc::rotateSelection(double pivotX, double pivotZ) {
    if (!RotateNodesCommand::quarterTurn(selection_.nodes(), pivotX, pivotZ)->changesAnything())
        return false;
    return perform([&]() -> std::unique_ptr<EditCommand> {
        auto command = RotateNodesCommand::quarterTurn(selection_.nodes(), pivotX, pivotZ);
        if (!command->changesAnything()) return nullptr;
        return command;
    });
}

// Adds an item at height 0 and selects it. The first callback builds the step, the second runs the
// selection; both share raw, which stays null if no item was made.
Item* CLevelMapDoc::insertItem(float x, float z) {
    if (!level || !level->levelGroup) return nullptr;
    Item* raw = nullptr;
    perform(
        [&]() -> std::unique_ptr<EditCommand> {
            CSGGroup& group = *level->levelGroup;
            auto item = std::make_unique<Item>(x, 0.0f, z, ITEM_LIFE_EXTRA, true);
            // Long enough to be reached, as the bundled levels have it.
            item->timeToLive = kNewItemTimeToLive;
            // Kept before ownership moves into nodes, because the step's place, the selection and
            // the return value all need the pointer.
            raw = item.get();
            std::vector<std::unique_ptr<CSGNode>> nodes;
            nodes.push_back(std::move(item));
            // The position equals the number of children, so the item is appended: with four
            // children it gets position 4. Both texture tables are the same because adding an item
            // changes no texture reference.
            return AddRemoveNodesCommand::adding("Insert Item", *this,
                                                 {{&group, unsigned(group.children.size()), raw}},
                                                 std::move(nodes), textures, textures);
        },
        [&] { select(raw); });
    return raw;
}

// Removes the selected walls, items, decorations and lights as one step. Gestures are ended even
// without a level. False means that nothing was deleted.
bool CLevelMapDoc::deleteSelection(const std::string& stepName) {
    if (!level) {
        gesturesMustEnd.notify();
        return false;
    }
    // A selected transform is a part of a decoration, not a node with a place of its own to
    // remove, so it has its own path.
    if (auto* t = dynamic_cast<TransformHandle*>(selectedNode()))
        return deleteTransform(*t, stepName);
    return perform([&]() -> std::unique_ptr<EditCommand> {
        // The floor and the start marker are never deleted.
        std::vector<CSGNode*> nodes;
        // Handles stand for nodes of the tree, so their targets are collected. They come before
        // walls and items, which lets the test further down find a decoration already listed when
        // it meets one of its walls.
        for (NodeHandle* handle : selectedHandles()) nodes.push_back(handle->target());
        for (PlacedNode* node : selectedWallsAndItems()) nodes.push_back(node);
        if (nodes.empty()) return nullptr;
        // A decoration whose every wall goes goes as a whole (before its walls,
        // which then go with it).
        for (DecorationHandle* d : decorations()) {
            const std::vector<Wall*> walls = d->walls();
            // The test for an empty list matters: all_of is true for no walls at all and would
            // take along a decoration that has none. With two walls, both must be chosen; if only
            // one is, that wall goes alone and the decoration stays.
            const bool allGo =
                !walls.empty() && std::all_of(walls.begin(), walls.end(), [&](Wall* w) {
                    return std::find(nodes.begin(), nodes.end(), w) != nodes.end();
                });
            if (allGo && std::find(nodes.begin(), nodes.end(), &d->group()) == nodes.end())
                nodes.insert(nodes.begin(), &d->group());
        }
        std::vector<AddRemoveNodesCommand::Place> places;
        // Releases are made on a copy; the step receives both tables, so the document's own is not
        // touched while the list is built.
        DocumentTextures without = textures;
        for (CSGNode* node : nodes) {
            unsigned position = 0;
            CSGGroup* parent = nullptr;
            // Searched from the root group, not the level group, because decorations stand outside
            // the latter. A node no longer in the tree is passed over.
            if (!level->rootGroup.findNode(node, position, parent)) continue;
            // A wall inside a selected decoration goes with it.
            bool inside = false;
            for (const auto& place : places) {
                unsigned p = 0;
                CSGGroup* g = nullptr;
                auto* group = dynamic_cast<CSGGroup*>(place.node);
                inside = inside || (group && group->findNode(node, p, g));
            }
            // Listing both would remove the wall a second time from a group that is already gone.
            // Its slots are not released separately either.
            if (inside) continue;
            places.push_back({parent, position, node});
            for (int slot : levelclipboard::wallSlots(*node)) without.release(slot);
        }
        // In the order of the tree within each group.
        std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
            return a.parent == b.parent && a.position < b.position;
        });
        if (places.empty()) return nullptr;
        return AddRemoveNodesCommand::removing(stepName, *this, std::move(places), textures,
                                               std::move(without));
    });
}

bool CLevelMapDoc::assignTexture(PlacedNode* node, const std::string& path) {
    return assignTexture(std::vector<PlacedNode*>{node}, path);
}

// False stands for no level, no node with a surface, or a refusal for want of a free slot. True
// does not promise a change: perform() gets whatever make() returns, and only the refusal is
// looked at. Nodes without a surface, and null ones, are dropped by the cast.
bool CLevelMapDoc::assignTexture(const std::vector<PlacedNode*>& nodes, const std::string& path) {
    if (!level) return false;
    std::vector<TextureMapping*> surfaces;
    for (PlacedNode* node : nodes)
        if (auto* mapping = dynamic_cast<TextureMapping*>(node)) surfaces.push_back(mapping);
    if (surfaces.empty()) return false;
    bool refused = false;
    // refused is filled in while the command is being made, so it can be read only after perform()
    // has returned.
    perform([&] { return AssignTextureCommand::make(*this, surfaces, path, &refused); });
    if (refused) {
        host_.showMessage("Cannot use " + path + ": the level already uses " +
                          std::to_string(DocumentTextures::kMaxSlots) +
                          " textures. Free one by giving its surfaces another texture.");
        return false;
    }
    return true;
}

void CLevelMapDoc::setCubeMapEnabled(bool enabled) {
    perform(enabled ? SkyBoxCommand::switchOn(*this) : SkyBoxCommand::switchOff(*this));
}

// Choosing the name already in use adds no step to the history, and without a sky box there is
// nothing to name.
void CLevelMapDoc::setCubeMapBaseName(const std::string& baseName) {
    if (!level || !level->cubeMap || level->cubeMap->TextureBaseName == baseName) return;
    perform(std::make_unique<SkyBoxImageCommand>(*level->cubeMap, level->cubeMap->TextureBaseName,
                                                 baseName));
}

// The whole list goes into one command, so changing several items is undone in one step.
void CLevelMapDoc::changeItemTypes(const std::vector<Item*>& items, int type) {
    perform(ChangeItemTypeCommand::make(items, type));
}
