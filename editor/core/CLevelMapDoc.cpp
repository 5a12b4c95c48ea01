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

namespace fs = std::filesystem;

namespace {

// A copy of a wall or an item as a new node of the level: not selected, its
// GL objects to be given by the preview.
std::unique_ptr<PlacedNode> copyOf(const PlacedNode& node) {
    if (auto* wall = dynamic_cast<const Wall*>(&node)) {
        auto copy = std::make_unique<Wall>(*wall);
        copy->isSelected = false;
        copy->setNeedsRebind(true);
        return copy;
    }
    if (auto* item = dynamic_cast<const Item*>(&node)) {
        auto copy = std::make_unique<Item>(item->x, item->y, item->z, item->itemType, true);
        copy->respawnTime = item->respawnTime;
        copy->timeToLive = item->timeToLive;
        copy->amount = item->amount;
        return copy;
    }
    return nullptr;
}

// The texture slots the walls of `node` (itself or inside it) refer to.
std::vector<int> wallSlots(CSGNode& node) {
    std::vector<int> slots;
    if (auto* wall = dynamic_cast<Wall*>(&node)) slots.push_back(wall->getTextureID());
    if (auto* group = dynamic_cast<CSGGroup*>(&node))
        forEachNode(*group, [&](CSGNode& n) {
            if (auto* wall = dynamic_cast<Wall*>(&n)) slots.push_back(wall->getTextureID());
        });
    return slots;
}

}  // namespace

CLevelMapDoc::CLevelMapDoc(EditorHost& host) : host_(host) {}

CLevelMapDoc::~CLevelMapDoc() {
    // Commands may hold nodes taken out of the tree; they go before the tree.
    history_.clear();
}

// --- Files ------------------------------------------------------------------

void CLevelMapDoc::DeleteContents() {
    replaceLevel(nullptr);
}

void CLevelMapDoc::replaceLevel(std::unique_ptr<LevelReader> next) {
    gesturesMustEnd.notify();
    levelWillBeReplaced.notify();
    selectionChanged(selection_.clear());
    snakeStart = nullptr;
    history_.clear();
    handles_.clear();
    level = std::move(next);
    textures.releaseAll();
}

bool CLevelMapDoc::OnNewDocument() {
    replaceLevel(levelfiles::newLevel());
    textures.startNew();
    auto marker = std::make_unique<SnakeStartMarker>(0.0f, 0.0f, 0.0f, 0.0f);
    snakeStart = marker.get();
    auto& group = level->levelGroup->children;
    group.insert(group.begin(), std::move(marker));
    path_.clear();
    history_.markSaved();
    levelWasReplaced.notify();
    changed();
    host_.updateAllViews();
    return true;
}

bool CLevelMapDoc::OnOpenDocument(const std::string& path) {
    gesturesMustEnd.notify();
    levelfiles::Opened opened = levelfiles::open(path);
    if (!opened.level) {
        host_.showMessage(opened.error);
        return false;
    }
    replaceLevel(std::move(opened.level));
    std::vector<std::string> notes = opened.mended;
    const int misplaced = textures.startOpened(level->texturesNode->textures, level->rootGroup);
    if (misplaced > 0)
        notes.push_back(std::to_string(misplaced) +
                        (misplaced == 1 ? " surface named" : " surfaces named") +
                        " no texture of the list; put on the fallback texture");
    // While the level is open the table is the list; the file's list is
    // made from it again whenever the level is written.
    level->texturesNode->textures.clear();
    const GameSettingsNode& s = *level->gameSettings;
    auto marker = std::make_unique<SnakeStartMarker>(
        s.snakeInitialPosX, s.snakeInitialPosY, s.snakeInitialPosZ, s.snakeInitialOrientationAngle);
    snakeStart = marker.get();
    level->levelGroup->append(std::move(marker));
    path_ = path;
    history_.markSaved();
    if (!opened.messages.empty()) notes.push_back(opened.messages);
    if (!notes.empty()) {
        std::string text;
        for (const std::string& n : notes) text += (text.empty() ? "" : ". ") + n;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        host_.setStatusText(text);
    }
    levelWasReplaced.notify();
    changed();
    host_.updateAllViews();
    return true;
}

bool CLevelMapDoc::OnRecoverDocument(const std::string& backupFile, const std::string& levelPath) {
    if (!OnOpenDocument(backupFile)) return false;
    path_ = levelPath;
    history_.markUnsaved();
    changed();
    return true;
}

std::string CLevelMapDoc::levelText() const {
    if (!level) return {};
    return LevelAsWritten(*level, snakeStart, textures).text();
}

bool CLevelMapDoc::OnSaveDocument(const std::string& path) {
    if (!level) return false;
    auto fail = [&](const std::string& reason) {
        host_.showMessage("Cannot save " + path + ": " + reason);
        return false;
    };
    // The new text takes the file's place only when written whole.
    const std::string text = levelText();
    if (text.empty()) return fail(std::strerror(ENOMEM));
    std::string error;
    if (!writeFileAtomically(path, text, error)) return fail(error);
    history_.markSaved();
    changed();
    return true;
}

bool CLevelMapDoc::saveAs(const std::string& path) {
    if (!OnSaveDocument(path)) return false;
    path_ = path;
    changed();
    return true;
}

std::string CLevelMapDoc::title() const {
    if (path_.empty()) return "Untitled";
    const size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string CLevelMapDoc::folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string CLevelMapDoc::storedPath(const std::string& chosen, const std::string& workingFolder) {
    const fs::path file(chosen);
    if (!file.is_absolute()) return chosen;
    std::error_code error;
    const fs::path work = fs::weakly_canonical(workingFolder, error);
    if (error || !work.has_parent_path()) return chosen;
    const fs::path game = work.parent_path();
    const fs::path target = fs::weakly_canonical(file, error);
    if (error) return chosen;
    // Only files inside the game's folder are stored relative to the working folder.
    auto g = game.begin();
    auto t = target.begin();
    for (; g != game.end(); ++g, ++t)
        if (t == target.end() || *g != *t) return chosen;
    if (t == target.end()) return chosen;
    return target.lexically_relative(work).generic_string();
}

// --- Selection ----------------------------------------------------------------

void CLevelMapDoc::selectionChanged(bool changed) {
    if (changed) selectionDidChange.notify();
}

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

void CLevelMapDoc::selectAll() {
    std::vector<PlacedNode*> nodes;
    if (level && level->levelGroup)
        forEachNode(*level->levelGroup, [&](CSGNode& node) {
            if (dynamic_cast<Wall*>(&node) || dynamic_cast<Item*>(&node))
                nodes.push_back(dynamic_cast<PlacedNode*>(&node));
        });
    setSelection(nodes);
}

bool CLevelMapDoc::wallOrItemSelected() const {
    for (const PlacedNode* node : selection_.nodes())
        if (dynamic_cast<const Wall*>(node) || dynamic_cast<const Item*>(node) ||
            dynamic_cast<const NodeHandle*>(node))
            return true;
    return false;
}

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
    if (!level || selection_.empty()) return nodes;
    forEachNode(level->rootGroup, [&](CSGNode& node) {
        auto* placed = dynamic_cast<PlacedNode*>(&node);
        if (placed && placed->isSelected &&
            (dynamic_cast<Wall*>(placed) || dynamic_cast<Item*>(placed)))
            nodes.push_back(placed);
    });
    return nodes;
}

// --- Changes ------------------------------------------------------------------

void CLevelMapDoc::changed() {
    host_.documentStateChanged();
}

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

void CLevelMapDoc::perform(std::unique_ptr<EditCommand> command) {
    if (!command) return;
    history_.perform(std::move(command));
    changed();
}

void CLevelMapDoc::record(std::unique_ptr<EditCommand> command) {
    if (!command) return;
    history_.record(std::move(command));
    changed();
}

void CLevelMapDoc::change(const std::string& name, std::function<void()> apply,
                          std::function<void()> revert, const std::string& mergeKey) {
    perform(std::make_unique<ChangeFieldsCommand>(
        name, std::vector<ChangeFieldsCommand::Action>{apply},
        std::vector<ChangeFieldsCommand::Action>{revert}, mergeKey));
}

void CLevelMapDoc::undo() {
    if (!history_.canUndo()) return;
    gesturesMustEnd.notify();
    history_.undo();
    changed();
    host_.updateAllViews();
}

void CLevelMapDoc::redo() {
    if (!history_.canRedo()) return;
    gesturesMustEnd.notify();
    history_.redo();
    changed();
    host_.updateAllViews();
}

void CLevelMapDoc::wallCreated(Wall* wall) {
    if (!level || !level->levelGroup || !wall) return;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!level->levelGroup->findNode(wall, position, parent)) return;
    DocumentTextures with = textures;
    with.addReference(wall->getTextureID());
    record(AddRemoveNodesCommand::added("Create Wall", *this, {{parent, position, wall}}, textures,
                                        with));
    textures = with;
    texturesChanged();
    nodesArrived();
}

void CLevelMapDoc::discardWall(Wall* wall) {
    if (!level || !level->levelGroup) return;
    unsigned position = 0;
    CSGGroup* parent = nullptr;
    if (!level->levelGroup->findNode(wall, position, parent)) return;
    nodeLeaving(wall);
    parent->children.erase(parent->children.begin() + position);
}

void CLevelMapDoc::nodesMoved(const std::vector<std::pair<PlacedNode*, NodePlacement>>& before) {
    std::vector<PlacementCommand::Change> changes;
    for (const auto& [node, placement] : before)
        if (node) changes.push_back({node, placement, NodePlacement::of(*node)});
    auto command = std::make_unique<MoveNodesCommand>(std::move(changes));
    if (command->changesAnything()) record(std::move(command));
}

void CLevelMapDoc::nodeMoved(PlacedNode* node, float fromX, float fromZ) {
    if (!node) return;
    NodePlacement before = NodePlacement::of(*node);
    before.x = fromX;
    before.z = fromZ;
    nodesMoved({{node, before}});
}

void CLevelMapDoc::wallResized(Wall* wall, const NodePlacement& before) {
    if (!wall) return;
    auto command = std::make_unique<ResizeWallCommand>(
        std::vector<PlacementCommand::Change>{{wall, before, NodePlacement::of(*wall)}});
    if (command->changesAnything()) record(std::move(command));
}

bool CLevelMapDoc::moveSelection(float dx, float dz) {
    auto command = MoveNodesCommand::by(selection_.nodes(), dx, dz);
    if (!command->changesAnything()) return false;
    gesturesMustEnd.notify();
    perform(std::move(command));
    return true;
}

bool CLevelMapDoc::rotateSelection(double pivotX, double pivotZ) {
    auto command = RotateNodesCommand::quarterTurn(selection_.nodes(), pivotX, pivotZ);
    if (!command->changesAnything()) return false;
    gesturesMustEnd.notify();
    perform(std::move(command));
    return true;
}

Item* CLevelMapDoc::insertItem(float x, float z) {
    if (!level || !level->levelGroup) return nullptr;
    CSGGroup& group = *level->levelGroup;
    auto item = std::make_unique<Item>(x, 0.0f, z, ITEM_LIFE_EXTRA, true);
    Item* raw = item.get();
    std::vector<std::unique_ptr<CSGNode>> nodes;
    nodes.push_back(std::move(item));
    perform(AddRemoveNodesCommand::adding("Insert Item", *this,
                                          {{&group, unsigned(group.children.size()), raw}},
                                          std::move(nodes), textures, textures));
    select(raw);
    return raw;
}

bool CLevelMapDoc::deleteSelection(const std::string& stepName) {
    gesturesMustEnd.notify();
    if (!level) return false;
    if (auto* t = dynamic_cast<TransformHandle*>(selectedNode()))
        return deleteTransform(*t, stepName);
    // The floor and the start marker are never deleted.
    std::vector<CSGNode*> nodes;
    for (NodeHandle* handle : selectedHandles()) nodes.push_back(handle->target());
    for (PlacedNode* node : selectedWallsAndItems()) nodes.push_back(node);
    if (nodes.empty()) return false;
    // A decoration whose every wall goes goes as a whole (before its walls,
    // which then go with it).
    for (DecorationHandle* d : decorations()) {
        const std::vector<Wall*> walls = d->walls();
        const bool allGo = !walls.empty() && std::all_of(walls.begin(), walls.end(), [&](Wall* w) {
            return std::find(nodes.begin(), nodes.end(), w) != nodes.end();
        });
        if (allGo && std::find(nodes.begin(), nodes.end(), &d->group()) == nodes.end())
            nodes.insert(nodes.begin(), &d->group());
    }
    std::vector<AddRemoveNodesCommand::Place> places;
    DocumentTextures without = textures;
    for (CSGNode* node : nodes) {
        unsigned position = 0;
        CSGGroup* parent = nullptr;
        if (!level->rootGroup.findNode(node, position, parent)) continue;
        // A wall inside a selected decoration goes with it.
        bool inside = false;
        for (const auto& place : places) {
            unsigned p = 0;
            CSGGroup* g = nullptr;
            auto* group = dynamic_cast<CSGGroup*>(place.node);
            inside = inside || (group && group->findNode(node, p, g));
        }
        if (inside) continue;
        places.push_back({parent, position, node});
        for (int slot : wallSlots(*node)) without.release(slot);
    }
    // In the order of the tree within each group.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return a.parent == b.parent && a.position < b.position;
    });
    if (places.empty()) return false;
    perform(AddRemoveNodesCommand::removing(stepName, *this, std::move(places), textures,
                                            std::move(without)));
    host_.updateAllViews();
    return true;
}

std::vector<const CSGNode*> CLevelMapDoc::selectedTreeNodes() const {
    std::vector<const CSGNode*> found;
    if (!level) return found;
    auto selected = [&](const CSGNode* node) {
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
            if (const_cast<CSGGroup*>(group)->findNode(&node, position, parent)) return;
        }
        found.push_back(&node);
    });
    return found;
}

std::string CLevelMapDoc::selectionText() const {
    std::vector<PlacedNode*> nodes = selectedWallsAndItems();
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](PlacedNode* node) {
                                   const auto* item = dynamic_cast<const Item*>(node);
                                   return item && !item->knownType();
                               }),
                nodes.end());
    const std::vector<const CSGNode*> treeNodes = selectedTreeNodes();
    if (nodes.empty() && treeNodes.empty()) return {};
    return levelclipboard::fragmentText({nodes.begin(), nodes.end()}, textures, treeNodes);
}

bool CLevelMapDoc::paste(const std::string& text, std::optional<std::pair<float, float>> at,
                         double gridStep, bool snap) {
    if (!level || !level->levelGroup) return false;
    std::string why;
    std::optional<levelclipboard::Fragment> fragment = levelclipboard::readFragment(text, &why);
    if (!fragment) {
        host_.showMessage(
            "Cannot paste: the clipboard holds no walls, items, decorations or lights of a level "
            "(" +
            why + ").");
        return false;
    }
    gesturesMustEnd.notify();
    // Decorations and lights stand in the plan at their handles' places.
    std::vector<std::unique_ptr<NodeHandle>> treeHandles;
    for (auto& node : fragment->treeNodes) {
        std::unique_ptr<NodeHandle> handle;
        if (auto* light = dynamic_cast<CSGLight*>(node.get()))
            handle = std::make_unique<LightHandle>(*light);
        else
            handle = std::make_unique<DecorationHandle>(static_cast<CSGGroup&>(*node));
        handle->pull();
        treeHandles.push_back(std::move(handle));
    }
    double dx = gridStep, dz = 0;
    if (at) {
        plangeometry::Bounds b;
        for (const auto& node : fragment->nodes) b.add(plangeometry::boundsOf(*node));
        for (const auto& handle : treeHandles) b.add(handle->x, handle->z);
        dx = at->first - b.centreX();
        dz = at->second - b.centreZ();
        if (snap) {
            dx = plangrid::nearestSteps(dx, gridStep);
            dz = plangrid::nearestSteps(dz, gridStep);
        }
    }

    CSGGroup& group = *level->levelGroup;
    DocumentTextures with = textures;
    std::vector<AddRemoveNodesCommand::Place> places;
    std::vector<std::unique_ptr<CSGNode>> nodes;
    std::vector<PlacedNode*> pasted;
    std::vector<CSGNode*> treePasted;
    bool refused = false;
    // A wall comes on slot 0, then takes its own picture's slot.
    auto takePicture = [&](Wall& wall, const std::string& picture) {
        wall.setTextureID(0);
        wall.setNeedsRebind(true);
        with.addReference(0);
        if (!picture.empty() && with.assign(wall, picture) == DocumentTextures::Assigned::Refused)
            refused = true;
    };
    // Within the places a level file holds: what is saved opens as saved.
    auto moved = [](float v, double by) { return float(limits::kPosition.clamp(double(v) + by)); };
    unsigned fieldAt = 0;
    CSGGroup* root = nullptr;
    level->rootGroup.findNode(level->levelGroup, fieldAt, root);
    unsigned decorationsIn = 0, lightsIn = 0;
    const size_t wallsAndItems = fragment->nodes.size();
    for (size_t i = 0; i < fragment->treeNodes.size(); ++i) {
        std::unique_ptr<CSGNode>& node = fragment->treeNodes[i];
        NodeHandle& handle = *treeHandles[i];
        handle.moveTo(moved(handle.x, dx), moved(handle.z, dz));
        std::vector<Wall*> walls;
        if (auto* decoration = dynamic_cast<DecorationHandle*>(&handle))
            walls = decoration->walls();
        for (size_t k = 0; k < walls.size() && k < fragment->treePictures[i].size(); ++k)
            takePicture(*walls[k], fragment->treePictures[i][k]);
        // Decorations before the playing field after the others; lights at
        // the field's end, after the walls and items.
        if (dynamic_cast<LightHandle*>(&handle))
            places.push_back(
                {&group, unsigned(group.children.size() + wallsAndItems + lightsIn++), node.get()});
        else
            places.push_back({root, fieldAt + decorationsIn++, node.get()});
        treePasted.push_back(node.get());
        nodes.push_back(std::move(node));
    }
    for (size_t i = 0; i < fragment->nodes.size(); ++i) {
        std::unique_ptr<PlacedNode>& node = fragment->nodes[i];
        node->x = moved(node->x, dx);
        node->z = moved(node->z, dz);
        node->isSelected = false;
        PlacedNode* raw = node.get();
        if (auto* wall = dynamic_cast<Wall*>(raw)) takePicture(*wall, fragment->pictures[i]);
        places.push_back({&group, unsigned(group.children.size() + i), raw});
        nodes.push_back(std::move(node));
        pasted.push_back(raw);
    }
    perform(AddRemoveNodesCommand::adding("Paste", *this, std::move(places), std::move(nodes),
                                          textures, std::move(with)));
    for (CSGNode* node : treePasted) pasted.push_back(handleFor(node));
    lights();  // the pasted lights numbered in file order
    setSelection(pasted);
    if (refused)
        host_.showMessage("The level already uses " + std::to_string(DocumentTextures::kMaxSlots) +
                          " textures: pasted walls without a free slot show the fallback picture.");
    host_.updateAllViews();
    return true;
}

bool CLevelMapDoc::duplicateSelection(float dx) {
    if (!level || !level->levelGroup) return false;
    const std::vector<PlacedNode*> originals = selectedWallsAndItems();
    const std::vector<NodeHandle*> handles = selectedHandles();
    if (originals.empty() && handles.empty()) return false;
    gesturesMustEnd.notify();
    CSGGroup& group = *level->levelGroup;
    DocumentTextures with = textures;
    std::vector<AddRemoveNodesCommand::Place> places;
    std::vector<std::unique_ptr<CSGNode>> nodes;
    std::vector<PlacedNode*> copies;
    std::vector<CSGNode*> treeCopies;
    // Decorations and lights: each copy right after its original (places
    // counted as they will be once every copy is in).
    std::map<const CSGGroup*, unsigned> addedIn;
    for (NodeHandle* handle : handles) {
        unsigned position = 0;
        CSGGroup* parent = nullptr;
        if (!level->rootGroup.findNode(handle->target(), position, parent)) continue;
        std::unique_ptr<CSGNode> copy = levelclipboard::copyOfTreeNode(*handle->target());
        if (!copy) continue;
        if (NodeHandle* copied = handleFor(copy.get())) {
            copied->pull();
            copied->moveTo(float(limits::kPosition.clamp(double(copied->x) + dx)), copied->z);
        }
        for (int slot : wallSlots(*copy)) with.addReference(slot);
        places.push_back({parent, position + 1 + addedIn[parent]++, copy.get()});
        treeCopies.push_back(copy.get());
        nodes.push_back(std::move(copy));
    }
    // Walls and items at the end of their group: a decoration's shape stays
    // in its decoration, right after its last child.
    for (PlacedNode* original : originals) {
        std::unique_ptr<PlacedNode> copy = copyOf(*original);
        if (!copy) continue;
        unsigned position = 0;
        CSGGroup* parent = &group;
        if (!level->rootGroup.findNode(original, position, parent)) parent = &group;
        copy->x = float(limits::kPosition.clamp(double(copy->x) + dx));
        if (auto* wall = dynamic_cast<Wall*>(copy.get())) with.addReference(wall->getTextureID());
        places.push_back(
            {parent, unsigned(parent->children.size() + addedIn[parent]++), copy.get()});
        copies.push_back(copy.get());
        nodes.push_back(std::move(copy));
    }
    if (places.empty()) return false;
    perform(AddRemoveNodesCommand::adding("Duplicate", *this, std::move(places), std::move(nodes),
                                          textures, std::move(with)));
    for (CSGNode* copy : treeCopies) copies.push_back(handleFor(copy));
    setSelection(copies);
    host_.updateAllViews();
    return true;
}

std::vector<Finding> CLevelMapDoc::checkLevel() const {
    if (!level) return {};
    const LevelAsWritten written(*level, snakeStart, textures);
    std::vector<Finding> findings = ::checkLevel(written.parts(), folders.levelFolder);
    // Findings name nodes of the document's tree: the start's the marker.
    for (Finding& f : findings) {
        if (f.node == &written.settings())
            f.node = f.message.rfind("the snake starts", 0) == 0 && snakeStart
                         ? static_cast<const CSGNode*>(snakeStart)
                         : level->gameSettings;
        else if (f.node == &written.textureList())
            f.node = level->texturesNode;
    }
    return findings;
}

std::string CLevelMapDoc::checkSummary(const std::vector<Finding>& findings) {
    int errors = 0, warnings = 0;
    for (const Finding& f : findings) ++(f.severity == Finding::Error ? errors : warnings);
    auto count = [](int n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return count(errors, "error") + ", " + count(warnings, "warning");
}

bool CLevelMapDoc::assignTexture(PlacedNode* node, const std::string& path) {
    return assignTexture(std::vector<PlacedNode*>{node}, path);
}

bool CLevelMapDoc::assignTexture(const std::vector<PlacedNode*>& nodes, const std::string& path) {
    if (!level) return false;
    std::vector<TextureMapping*> surfaces;
    for (PlacedNode* node : nodes)
        if (auto* mapping = dynamic_cast<TextureMapping*>(node)) surfaces.push_back(mapping);
    if (surfaces.empty()) return false;
    bool refused = false;
    auto command = AssignTextureCommand::make(*this, surfaces, path, &refused);
    if (refused) {
        host_.showMessage("Cannot use " + path + ": the level already uses " +
                          std::to_string(DocumentTextures::kMaxSlots) +
                          " textures. Free one by giving its surfaces another texture.");
        return false;
    }
    perform(std::move(command));
    return true;
}

void CLevelMapDoc::setCubeMapEnabled(bool enabled) {
    perform(enabled ? SkyBoxCommand::switchOn(*this) : SkyBoxCommand::switchOff(*this));
}

void CLevelMapDoc::setCubeMapBaseName(const std::string& baseName) {
    if (!level || !level->cubeMap || level->cubeMap->TextureBaseName == baseName) return;
    perform(std::make_unique<SkyBoxImageCommand>(*level->cubeMap, level->cubeMap->TextureBaseName,
                                                 baseName));
}

void CLevelMapDoc::changeItemType(Item* item, int type) {
    changeItemTypes({item}, type);
}

void CLevelMapDoc::changeItemTypes(const std::vector<Item*>& items, int type) {
    perform(ChangeItemTypeCommand::make(items, type));
}

// --- Decorations and lights ---------------------------------------------------

NodeHandle* CLevelMapDoc::handleFor(CSGNode* node) {
    if (!node || !level) return nullptr;
    auto found = handles_.find(node);
    if (found != handles_.end()) return found->second.get();
    std::unique_ptr<NodeHandle> handle;
    if (auto* light = dynamic_cast<CSGLight*>(node))
        handle = std::make_unique<LightHandle>(*light);
    else if (isDecorationGroup(*node, *level))
        handle = std::make_unique<DecorationHandle>(*static_cast<CSGGroup*>(node));
    if (!handle) return nullptr;
    handle->pull();
    return handles_.emplace(node, std::move(handle)).first->second.get();
}

std::vector<DecorationHandle*> CLevelMapDoc::decorations() {
    std::vector<DecorationHandle*> found;
    if (!level) return found;
    for (const auto& child : level->rootGroup.children)
        if (isDecorationGroup(*child, *level)) {
            auto* handle = static_cast<DecorationHandle*>(handleFor(child.get()));
            handle->pull();
            found.push_back(handle);
        }
    return found;
}

std::vector<LightHandle*> CLevelMapDoc::lights() {
    std::vector<LightHandle*> found;
    if (!level) return found;
    forEachNode(level->rootGroup, [&](CSGNode& node) {
        if (auto* light = dynamic_cast<CSGLight*>(&node)) {
            // Numbered in file order, as a reader numbers them.
            light->lightIndex = int(found.size());
            auto* handle = static_cast<LightHandle*>(handleFor(light));
            handle->pull();
            found.push_back(handle);
        }
    });
    return found;
}

std::vector<NodeHandle*> CLevelMapDoc::selectedHandles() {
    std::vector<NodeHandle*> found;
    for (DecorationHandle* d : decorations())
        if (d->isSelected) found.push_back(d);
    for (LightHandle* l : lights())
        if (l->isSelected) found.push_back(l);
    return found;
}

DecorationHandle* CLevelMapDoc::insertDecoration(float x, float z) {
    if (!level || !level->levelGroup) return nullptr;
    gesturesMustEnd.notify();
    auto group = std::make_unique<CSGGroup>();
    auto translation = std::make_unique<CSGTranslation>();
    translation->VX = float(limits::kPosition.clamp(x));
    translation->VY = 2;
    translation->VZ = float(limits::kPosition.clamp(z));
    group->append(std::move(translation));
    auto wall = std::make_unique<Wall>(0.0f, 0.0f, 1.0f, 1.0f);
    wall->setTextureID(0);
    group->append(std::move(wall));
    CSGGroup* raw = group.get();
    // Before the playing field, after the decorations there are.
    unsigned position = 0;
    CSGGroup* root = nullptr;
    level->rootGroup.findNode(level->levelGroup, position, root);
    DocumentTextures with = textures;
    with.addReference(0);
    std::vector<std::unique_ptr<CSGNode>> nodes;
    nodes.push_back(std::move(group));
    perform(AddRemoveNodesCommand::adding("Insert Decoration", *this, {{root, position, raw}},
                                          std::move(nodes), textures, std::move(with)));
    auto* handle = static_cast<DecorationHandle*>(handleFor(raw));
    select(handle);
    host_.updateAllViews();
    return handle;
}

LightHandle* CLevelMapDoc::insertLight(float x, float z) {
    if (!level || !level->levelGroup) return nullptr;
    gesturesMustEnd.notify();
    auto light = std::make_unique<CSGLight>();
    light->position[0] = float(limits::kPosition.clamp(x));
    light->position[1] = 4;
    light->position[2] = float(limits::kPosition.clamp(z));
    light->position[3] = 1;
    CSGLight* raw = light.get();
    CSGGroup& group = *level->levelGroup;
    std::vector<std::unique_ptr<CSGNode>> nodes;
    nodes.push_back(std::move(light));
    perform(AddRemoveNodesCommand::adding("Insert Light", *this,
                                          {{&group, unsigned(group.children.size()), raw}},
                                          std::move(nodes), textures, textures));
    auto* handle = static_cast<LightHandle*>(handleFor(raw));
    select(handle);
    host_.updateAllViews();
    return handle;
}

DecorationHandle* CLevelMapDoc::decorationOf(const CSGNode* node) {
    if (!node || !level) return nullptr;
    for (DecorationHandle* d : decorations()) {
        unsigned position = 0;
        CSGGroup* parent = nullptr;
        if (&d->group() == node || d->group().findNode(node, position, parent)) return d;
    }
    return nullptr;
}

DecorationHandle* CLevelMapDoc::decorationForNewShape() {
    PlacedNode* one = selectedNode();
    if (auto* d = dynamic_cast<DecorationHandle*>(one)) return d;
    if (auto* t = dynamic_cast<TransformHandle*>(one)) return &t->decoration();
    return dynamic_cast<Wall*>(one) ? decorationOf(one) : nullptr;
}

Wall* CLevelMapDoc::addShapeToDecoration(DecorationHandle* decoration) {
    if (!decoration || !level) return nullptr;
    gesturesMustEnd.notify();
    CSGGroup& group = decoration->group();
    const std::vector<Wall*> walls = decoration->walls();
    std::unique_ptr<Wall> wall;
    if (walls.empty()) {
        wall = std::make_unique<Wall>(0.0f, 0.0f, 1.0f, 1.0f);
        wall->setTextureID(0);
    } else {
        // Like the last shape, beside all of them along x (their own
        // coordinates, which the decoration's transforms then place).
        wall = std::make_unique<Wall>(*walls.back());
        wall->isSelected = false;
        plangeometry::Bounds all;
        for (Wall* w : walls) all.add(plangeometry::boundsOf(*w));
        wall->x = 0;
        const plangeometry::Bounds own = plangeometry::boundsOf(*wall);
        wall->x = float(limits::kPosition.clamp(all.maxX + 0.5 - own.minX));
    }
    wall->setNeedsRebind(true);
    // Right after the last wall among the group's own children (so the
    // transforms before it place it the same), else at the group's end.
    unsigned position = unsigned(group.children.size());
    for (size_t i = group.children.size(); i-- > 0;)
        if (dynamic_cast<Wall*>(group.children[i].get())) {
            position = unsigned(i + 1);
            break;
        }
    DocumentTextures with = textures;
    with.addReference(wall->getTextureID());
    Wall* raw = wall.get();
    std::vector<std::unique_ptr<CSGNode>> nodes;
    nodes.push_back(std::move(wall));
    perform(AddRemoveNodesCommand::adding("Add Shape", *this, {{&group, position, raw}},
                                          std::move(nodes), textures, std::move(with)));
    select(raw);
    host_.updateAllViews();
    return raw;
}

namespace {
int childIndex(const CSGGroup& group, const CSGNode* node) {
    for (size_t i = 0; i < group.children.size(); ++i)
        if (group.children[i].get() == node) return int(i);
    return -1;
}
// Where a transform goes in a decoration: before its first node that is
// neither a translation nor a rotation (its first shape).
unsigned beforeFirstShape(const CSGGroup& group) {
    unsigned i = 0;
    while (i < group.children.size() &&
           (dynamic_cast<const CSGTranslation*>(group.children[i].get()) ||
            dynamic_cast<const CSGRotation*>(group.children[i].get())))
        ++i;
    return i;
}
}  // namespace

TransformHandle* CLevelMapDoc::transformHandleFor(CSGNode* node) {
    if (!node || !level || !isTransformNode(*node)) return nullptr;
    auto found = handles_.find(node);
    if (found != handles_.end()) return dynamic_cast<TransformHandle*>(found->second.get());
    for (DecorationHandle* d : decorations())
        if (childIndex(d->group(), node) >= 0) {
            auto handle = std::make_unique<TransformHandle>(*node, *d);
            handle->pull();
            return static_cast<TransformHandle*>(
                handles_.emplace(node, std::move(handle)).first->second.get());
        }
    return nullptr;
}

TransformHandle* CLevelMapDoc::insertTransform(DecorationHandle* decoration, TransformKind kind) {
    if (!decoration || !level) return nullptr;
    std::unique_ptr<CSGNode> node;
    switch (kind) {
        case TransformKind::Translation:
            node = std::make_unique<CSGTranslation>();
            break;
        case TransformKind::Rotation: {
            auto rotation = std::make_unique<CSGRotation>();
            rotation->AxisY = 1;
            node = std::move(rotation);
            break;
        }
        case TransformKind::AnimatedRotation: {
            auto spin = std::make_unique<CSGAnimRotation>();
            spin->AxisY = 1;
            spin->AngularSpeedDPS = 45;
            node = std::move(spin);
            break;
        }
        case TransformKind::Precession:
            node = std::make_unique<CSGAnimZPrecession>();
            break;
    }
    CSGGroup& group = decoration->group();
    unsigned position = 0;
    while (position < group.children.size() && isTransformNode(*group.children[position]))
        ++position;
    CSGNode* raw = node.get();
    gesturesMustEnd.notify();
    perform(std::make_unique<TransformNodeCommand>("Insert Transform", group, position,
                                                   std::move(node), false, this));
    TransformHandle* handle = transformHandleFor(raw);
    select(handle);
    host_.updateAllViews();
    return handle;
}

bool CLevelMapDoc::deleteTransform(TransformHandle& transform, const std::string& stepName) {
    CSGGroup& group = transform.decoration().group();
    const CSGNode* node = &transform.transform();
    const auto places = [](const CSGNode& n) {
        return dynamic_cast<const CSGTranslation*>(&n) ||
               dynamic_cast<const CSGTransformation*>(&n);
    };
    if (places(*node)) {
        int placing = 0;
        for (const auto& child : group.children) placing += places(*child) ? 1 : 0;
        if (placing == 1) {
            host_.showMessage(
                "The decoration's only translation or matrix places it and stays; delete the "
                "decoration "
                "to take it away.");
            return false;
        }
    }
    perform(std::make_unique<TransformNodeCommand>(
        stepName, group, unsigned(childIndex(group, node)), nullptr, true, this));
    host_.updateAllViews();
    return true;
}

bool CLevelMapDoc::setAnimation(DecorationHandle* decoration, int kind) {
    if (!decoration) return false;
    CSGGroup& group = decoration->group();
    CSGNode* current = decoration->spin();
    if (!current) current = decoration->precession();
    const int now = decoration->spin() ? 1 : decoration->precession() ? 2 : 0;
    if (kind == now || kind < 0 || kind > 2) return false;
    std::unique_ptr<CSGNode> next;
    if (kind == 1) {
        auto spin = std::make_unique<CSGAnimRotation>();
        spin->AxisY = 1;
        spin->AngularSpeedDPS = 45;
        next = std::move(spin);
    } else if (kind == 2) {
        next = std::make_unique<CSGAnimZPrecession>();
    }
    gesturesMustEnd.notify();
    if (current)
        perform(std::make_unique<TransformNodeCommand>(
            "Animation", group, unsigned(childIndex(group, current)), std::move(next), true, this));
    else
        perform(std::make_unique<TransformNodeCommand>("Animation", group, beforeFirstShape(group),
                                                       std::move(next), false, this));
    host_.updateAllViews();
    return true;
}

bool CLevelMapDoc::setStaticRotation(DecorationHandle* decoration, bool on) {
    if (!decoration || (decoration->rotation() != nullptr) == on) return false;
    CSGGroup& group = decoration->group();
    gesturesMustEnd.notify();
    if (on) {
        auto rotation = std::make_unique<CSGRotation>();
        rotation->AxisX = 1;
        const int t = childIndex(group, decoration->translation());
        perform(std::make_unique<TransformNodeCommand>("Static Rotation", group, unsigned(t + 1),
                                                       std::move(rotation), false, this));
    } else {
        perform(std::make_unique<TransformNodeCommand>(
            "Static Rotation", group, unsigned(childIndex(group, decoration->rotation())), nullptr,
            true, this));
    }
    host_.updateAllViews();
    return true;
}

void CLevelMapDoc::changeNodes(const std::string& name, std::function<void()> apply,
                               std::function<void()> revert) {
    gesturesMustEnd.notify();
    change(name, std::move(apply), std::move(revert));
    host_.updateAllViews();
}

// --- Clocks -------------------------------------------------------------------

void CLevelMapDoc::idleTick(double now) {
    const float t = float(now);
    const float dt = t - lastClock;
    lastClock = t;
    if (animate) animTime += dt;
}
