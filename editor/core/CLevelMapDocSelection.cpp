// The document's selection: what is selected, and what of it the edits take.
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

// --- Selection ----------------------------------------------------------------

void CLevelMapDoc::selectionChanged(bool changed) {
    // The changes to selection_ in this group of methods pass their result through here. Those
    // calls report whether anything really changed, so selecting the same nodes again disturbs no
    // listener.
    if (changed) selectionDidChange.notify();
}

// Selects this node alone; null empties the selection.
void CLevelMapDoc::select(PlacedNode* node) {
    selectionChanged(
        selection_.set(node ? std::vector<PlacedNode*>{node} : std::vector<PlacedNode*>{}));
}

void CLevelMapDoc::setSelection(const std::vector<PlacedNode*>& nodes) {
    selectionChanged(selection_.set(nodes));
}

void CLevelMapDoc::toggleSelected(PlacedNode* node) {
    if (!node) return;
    selectionChanged(selection_.contains(node) ? selection_.remove(node) : selection_.add(node));
}

void CLevelMapDoc::clearSelection() {
    selectionChanged(selection_.clear());
}

// Gathers everything first and sets it once, so listeners hear of one change, not one per node.
// The start marker lies in the level group too but is neither wall nor item, so it stays out.
void CLevelMapDoc::selectAll() {
    std::vector<PlacedNode*> nodes;
    if (level && level->levelGroup)
        forEachNode(*level->levelGroup, [&](CSGNode& node) {
            if (dynamic_cast<Wall*>(&node) || dynamic_cast<Item*>(&node))
                nodes.push_back(dynamic_cast<PlacedNode*>(&node));
        });
    // Decorations and lights too; a light inside a decoration goes with it.
    for (DecorationHandle* d : decorations()) nodes.push_back(d);
    // Skipping such lights keeps the light from being taken twice, once by itself and once with
    // its decoration.
    for (LightHandle* l : lights())
        if (!decorationOf(l->target())) nodes.push_back(l);
    setSelection(nodes);
}

// Handles count too, so a selected decoration or light is enough.
bool CLevelMapDoc::wallOrItemSelected() const {
    for (const PlacedNode* node : selection_.nodes())
        if (dynamic_cast<const Wall*>(node) || dynamic_cast<const Item*>(node) ||
            dynamic_cast<const NodeHandle*>(node))
            return true;
    return false;
}

// One node that can be copied is enough. An item of unknown type does not count, and the transform
// test must come before the handle test, which would otherwise let it through.
bool CLevelMapDoc::canCopySelection() const {
    for (const PlacedNode* node : selection_.nodes()) {
        // A transform of a decoration goes nowhere without its decoration.
        if (dynamic_cast<const TransformHandle*>(node)) continue;
        if (dynamic_cast<const Wall*>(node) || dynamic_cast<const NodeHandle*>(node)) return true;
        const auto* item = dynamic_cast<const Item*>(node);
        if (item && item->knownType()) return true;
    }
    return false;
}

std::vector<PlacedNode*> CLevelMapDoc::selectedWallsAndItems() const {
    // In the order of the tree, so copies and the clipboard keep it.
    std::vector<PlacedNode*> nodes;
    // Spares the walk over the whole tree when nothing can be found.
    if (!level || selection_.empty()) return nodes;
    // Goes by each node's own isSelected flag while walking the tree, not by the selection's list:
    // nodes clicked in the order C, A come back as A, C. Handles are not tree nodes, so
    // decorations and lights are left to selectedTreeNodes().
    forEachNode(level->rootGroup, [&](CSGNode& node) {
        auto* placed = dynamic_cast<PlacedNode*>(&node);
        if (placed && placed->isSelected &&
            (dynamic_cast<Wall*>(placed) || dynamic_cast<Item*>(placed)))
            nodes.push_back(placed);
    });
    return nodes;
}

// Returns the tree nodes behind selected decorations and lights, decorations first. Decorations
// are sought only among the root's direct children, lights at any depth. The decorations must be
// known before the second pass, which leaves out the lights they contain.
std::vector<const CSGNode*> CLevelMapDoc::selectedTreeNodes() const {
    std::vector<const CSGNode*> found;
    if (!level) return found;
    auto selected = [&](const CSGNode* node) {
        // Selection is kept on the handle, not on the node. A node without a handle in the map
        // therefore cannot be selected.
        auto handle = handles_.find(node);
        return handle != handles_.end() && handle->second->isSelected;
    };
    std::vector<const CSGGroup*> groups;
    for (const auto& child : level->rootGroup.children)
        if (isDecorationGroup(*child, *level) && selected(child.get())) {
            found.push_back(child.get());
            groups.push_back(static_cast<const CSGGroup*>(child.get()));
        }
    forEachNode(level->rootGroup, [&](const CSGNode& node) {
        if (!dynamic_cast<const CSGLight*>(&node) || !selected(&node)) return;
        // A light in a selected decoration goes with it.
        for (const CSGGroup* group : groups) {
            unsigned position = 0;
            CSGGroup* parent = nullptr;
            // Only the answer counts here; position and parent are filled because findNode() asks
            // for them. The cast is needed because the groups are held as const.
            if (const_cast<CSGGroup*>(group)->findNode(&node, position, parent)) return;
        }
        found.push_back(&node);
    });
    return found;
}
