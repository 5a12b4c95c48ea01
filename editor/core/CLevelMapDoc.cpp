/*
 * Edits the level's node tree through undoable commands and keeps selection, handles and views in
 * step with it. In perform the gestures end first, then the command is made, the history runs it,
 * the host hears of the new state and the views update last. Commands reach back into insertChild,
 * removeChild, replaceChild and moveChild, which alter a group's children and notify listeners. A
 * departure is announced while the node is still in its group, an arrival once it is there.
 */
#include "CLevelMapDoc.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "AtomicFile.h"
#include "CICubeMapNode.h"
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

CLevelMapDoc::CLevelMapDoc(EditorHost& host) : host_(host) {}

// Members are destroyed in reverse order of declaration, so the handles and the selection would go
// before the history. Clearing it here destroys the commands while the whole document still
// stands.
CLevelMapDoc::~CLevelMapDoc() {
    // Commands may hold nodes taken out of the tree; they go before the tree.
    history_.clear();
}

// --- Changes ------------------------------------------------------------------

void CLevelMapDoc::changed() {
    host_.documentStateChanged();
}

// Deselects first, so the selection no longer holds the node when nodeWillBeRemoved is heard. The
// handles found here stay in handles_, ready for an undo that puts the node back.
void CLevelMapDoc::nodeLeaving(const CSGNode* node) {
    if (auto* placed = dynamic_cast<const PlacedNode*>(node))
        selectionChanged(selection_.remove(placed));
    // A group leaves with the selected shapes inside it.
    if (auto* group = dynamic_cast<const CSGGroup*>(node)) {
        std::vector<const PlacedNode*> inside;
        forEachNode(*group, [&](const CSGNode& n) {
            auto* placed = dynamic_cast<const PlacedNode*>(&n);
            if (placed && placed->isSelected) inside.push_back(placed);
        });
        for (const PlacedNode* placed : inside) selectionChanged(selection_.remove(placed));
    }
    // A decoration or light leaves with its handle (and a decoration with
    // the lights inside it).
    std::vector<const NodeHandle*> going;
    // Handles are gathered first and told afterwards, so no listener runs while the map is being
    // walked.
    for (const auto& [treeNode, handle] : handles_) {
        unsigned position = 0;
        CSGGroup* parent = nullptr;
        auto* group = dynamic_cast<const CSGGroup*>(node);
        if (treeNode == node ||
            (group && const_cast<CSGGroup*>(group)->findNode(treeNode, position, parent)))
            going.push_back(handle.get());
    }
    for (const NodeHandle* handle : going) {
        selectionChanged(selection_.remove(handle));
        nodeWillBeRemoved.notify(handle);
    }
    nodeWillBeRemoved.notify(node);
}

bool CLevelMapDoc::perform(std::unique_ptr<EditCommand> command,
                           const std::function<void()>& then) {
    // A null command returns before any gesture is ended; with `make`, the gestures have already
    // ended when it turns out there is nothing to do.
    if (!command) return false;
    return perform([&] { return std::move(command); }, then);
}

bool CLevelMapDoc::perform(const std::function<std::unique_ptr<EditCommand>()>& make,
                           const std::function<void()>& then) {
    gesturesMustEnd.notify();
    std::unique_ptr<EditCommand> command = make();
    if (!command) return false;
    history_.perform(std::move(command));
    changed();
    // Runs before the views update, so their one update already shows what `then` selected.
    if (then) then();
    host_.updateAllViews();
    return true;
}

void CLevelMapDoc::performFieldEdit(std::unique_ptr<EditCommand> command) {
    if (!command) return;
    history_.perform(std::move(command));
    changed();
}

void CLevelMapDoc::record(std::unique_ptr<EditCommand> command) {
    if (!command) return;
    // Recorded, not performed: the change is already in the tree.
    history_.record(std::move(command));
    changed();
}

void CLevelMapDoc::change(const std::string& name, std::function<void()> apply,
                          std::function<void()> revert, const std::string& mergeKey) {
    performFieldEdit(std::make_unique<ChangeFieldsCommand>(
        name, std::vector<ChangeFieldsCommand::Action>{apply},
        std::vector<ChangeFieldsCommand::Action>{revert}, mergeKey));
}

void CLevelMapDoc::undo() {
    if (!history_.canUndo()) return;
    // A step recorded by a gesture ending here becomes the newest, so it is the one taken back.
    gesturesMustEnd.notify();
    history_.undo();
    // What the status bar said of the step taken back no longer holds.
    host_.setStatusText(kReadyStatus);
    changed();
    host_.updateAllViews();
}

void CLevelMapDoc::redo() {
    if (!history_.canRedo()) return;
    gesturesMustEnd.notify();
    history_.redo();
    host_.setStatusText(kReadyStatus);
    changed();
    host_.updateAllViews();
}

void CLevelMapDoc::changeNodes(const std::string& name, std::function<void()> apply,
                               std::function<void()> revert) {
    // Unlike change(), this ends gestures and updates the views; the empty merge key keeps it a
    // step of its own.
    perform(std::make_unique<ChangeFieldsCommand>(
        name, std::vector<ChangeFieldsCommand::Action>{std::move(apply)},
        std::vector<ChangeFieldsCommand::Action>{std::move(revert)}, std::string()));
}

// --- Tree edits -----------------------------------------------------------------

CSGNode* CLevelMapDoc::insertChild(CSGGroup& parent, unsigned position,
                                   std::unique_ptr<CSGNode> node) {
    if (!node) return nullptr;
    CSGNode* raw = node.get();
    auto& children = parent.children;
    // A position past the end is cut to the end: 9 in a group of 4 children inserts at 4.
    children.insert(children.begin() + std::min<size_t>(position, children.size()),
                    std::move(node));
    nodesWereAdded.notify();
    return raw;
}

std::unique_ptr<CSGNode> CLevelMapDoc::removeChild(CSGGroup& parent, unsigned position) {
    auto& children = parent.children;
    if (position >= children.size()) return nullptr;
    nodeLeaving(children[position].get());
    std::unique_ptr<CSGNode> node = std::move(children[position]);
    children.erase(children.begin() + position);
    return node;
}

std::unique_ptr<CSGNode> CLevelMapDoc::replaceChild(CSGGroup& parent, unsigned position,
                                                    std::unique_ptr<CSGNode> next) {
    auto& children = parent.children;
    if (position >= children.size() || !next) return nullptr;
    nodeLeaving(children[position].get());
    // After the swap `next` owns the old child, which goes to the caller.
    std::swap(children[position], next);
    nodesWereAdded.notify();
    return next;
}

void CLevelMapDoc::moveChild(CSGGroup& parent, unsigned from, unsigned to) {
    auto& children = parent.children;
    if (from >= children.size()) return;
    std::unique_ptr<CSGNode> node = std::move(children[from]);
    children.erase(children.begin() + from);
    // With A B C D, from 0 to 2: taking A out leaves B C D, and inserting at 2 gives B C A D. The
    // node never counts as leaving, so it stays selected.
    children.insert(children.begin() + std::min<size_t>(to, children.size()), std::move(node));
    nodesWereReordered.notify();
}

// --- Clocks -------------------------------------------------------------------

void CLevelMapDoc::idleTick(double now) {
    const float t = float(now);
    const float dt = t - lastClock;
    // Kept up to date even while animation is off; otherwise switching it on after a 50 second
    // pause would make animTime jump by 50.
    lastClock = t;
    if (animate) animTime += dt;
}
