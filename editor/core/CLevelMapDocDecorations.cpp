// The document's decorations and lights: their handles, inserted, given shapes,
// animations and transforms.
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

// --- Decorations and lights ---------------------------------------------------

NodeHandle* CLevelMapDoc::handleFor(CSGNode* node) {
    // One handle is kept per node in handles_, keyed by the node's address, so repeated calls give
    // the same pointer and its selection mark lasts. The result is null for a node that is neither
    // a light nor a decoration group.
    if (!node || !level) return nullptr;
    auto found = handles_.find(node);
    // A stored handle is returned as it is, without pull. Callers that need current values must
    // pull it themselves, as decorations() and lights() do.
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

// Looks only at the direct children of the root group, in their order there.
std::vector<DecorationHandle*> CLevelMapDoc::decorations() {
    std::vector<DecorationHandle*> found;
    if (!level) return found;
    for (const auto& child : level->rootGroup.children)
        if (isDecorationGroup(*child, *level)) {
            auto* handle = static_cast<DecorationHandle*>(handleFor(child.get()));
            // Refreshes the handle from its node, because an existing handle may have been filled
            // before the node last changed.
            handle->pull();
            found.push_back(handle);
        }
    return found;
}

// Walks the whole tree, so lights inside groups are found as well. It also writes to the level:
// three lights get lightIndex 0, 1 and 2, and calling it after adding lights brings the numbers up
// to date.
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

// Gives decorations first, then lights, whatever their order in the tree. Selected transform
// handles are not included. Both lists are rebuilt on each call, so handles are refreshed and
// lights renumbered as a side effect.
std::vector<NodeHandle*> CLevelMapDoc::selectedHandles() {
    std::vector<NodeHandle*> found;
    for (DecorationHandle* d : decorations())
        if (d->isSelected) found.push_back(d);
    for (LightHandle* l : lights())
        if (l->isSelected) found.push_back(l);
    return found;
}

// A new decoration is a group with a translation followed by one wall. The wall stays at its own
// origin and the translation carries the clamped place. Returns null if there is no playing field
// or the step was not made.
DecorationHandle* CLevelMapDoc::insertDecoration(float x, float z) {
    if (!level || !level->levelGroup) return nullptr;
    CSGGroup* raw = nullptr;
    const bool made = perform(
        [&]() -> std::unique_ptr<EditCommand> {
            auto group = std::make_unique<CSGGroup>();
            auto translation = std::make_unique<CSGTranslation>();
            translation->VX = float(limits::kPosition.clamp(x));
            translation->VY = 2;
            translation->VZ = float(limits::kPosition.clamp(z));
            // The translation must come before the wall, since a transform places the nodes that
            // follow it in the group.
            group->append(std::move(translation));
            auto wall = std::make_unique<Wall>(0.0f, 0.0f, 1.0f, 1.0f);
            wall->setTextureID(0);
            group->append(std::move(wall));
            // Kept for the code after perform, because ownership of the group passes to the
            // command. It is used there only when the step was made.
            raw = group.get();
            // Before the playing field, after the decorations there are.
            unsigned position = 0;
            CSGGroup* root = nullptr;
            // The field's own index becomes the place of the new group. With the field at 3, the
            // decoration goes to 3 and the field moves to 4.
            level->rootGroup.findNode(level->levelGroup, position, root);
            DocumentTextures with = textures;
            // The new wall shows slot 0, so that slot gains one reference.
            with.addReference(0);
            std::vector<std::unique_ptr<CSGNode>> nodes;
            nodes.push_back(std::move(group));
            return AddRemoveNodesCommand::adding("Insert Decoration", *this,
                                                 {{root, position, raw}}, std::move(nodes),
                                                 textures, std::move(with));
        },
        [&] { select(handleFor(raw)); });
    return made ? static_cast<DecorationHandle*>(handleFor(raw)) : nullptr;
}

// The light becomes the last child of the playing field, at a fixed height of 4 with x and z
// clamped to the level's limits.
LightHandle* CLevelMapDoc::insertLight(float x, float z) {
    if (!level || !level->levelGroup) return nullptr;
    CSGLight* raw = nullptr;
    const bool made = perform(
        [&]() -> std::unique_ptr<EditCommand> {
            auto light = std::make_unique<CSGLight>();
            light->position[0] = float(limits::kPosition.clamp(x));
            light->position[1] = 4;
            light->position[2] = float(limits::kPosition.clamp(z));
            light->position[3] = 1;
            raw = light.get();
            CSGGroup& group = *level->levelGroup;
            std::vector<std::unique_ptr<CSGNode>> nodes;
            nodes.push_back(std::move(light));
            // A light uses no picture, so the same texture table is given as both the one before
            // and the one after.
            return AddRemoveNodesCommand::adding("Insert Light", *this,
                                                 {{&group, unsigned(group.children.size()), raw}},
                                                 std::move(nodes), textures, textures);
        },
        [&] { select(handleFor(raw)); });
    return made ? static_cast<LightHandle*>(handleFor(raw)) : nullptr;
}

// Finds the decoration that is the node itself or holds it at any depth. A wall of the playing
// field belongs to none and gives null.
DecorationHandle* CLevelMapDoc::decorationOf(const CSGNode* node) {
    if (!node || !level) return nullptr;
    for (DecorationHandle* d : decorations()) {
        unsigned position = 0;
        CSGGroup* parent = nullptr;
        if (&d->group() == node || d->group().findNode(node, position, parent)) return d;
    }
    return nullptr;
}

// The decoration that a new shape would join, taken from a single selected node: the decoration
// itself, the owner of a selected transform, or the one containing a selected wall. Anything else
// gives null.
DecorationHandle* CLevelMapDoc::decorationForNewShape() {
    PlacedNode* one = selectedNode();
    if (auto* d = dynamic_cast<DecorationHandle*>(one)) return d;
    if (auto* t = dynamic_cast<TransformHandle*>(one)) return &t->decoration();
    return dynamic_cast<Wall*>(one) ? decorationOf(one) : nullptr;
}

// Adds a wall copied from the decoration's last one, or a plain wall on slot 0 if it has none, and
// selects it. Returns null when no shape was added.
Wall* CLevelMapDoc::addShapeToDecoration(DecorationHandle* decoration) {
    if (!decoration || !level) return nullptr;
    Wall* raw = nullptr;
    const bool made = perform(
        [&]() -> std::unique_ptr<EditCommand> {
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
                // Measured at x = 0, own.minX is the distance from the wall's x to its left edge.
                // If the shapes end at 3 and own.minX is -0.5, x becomes 3 + 0.5 + 0.5 = 4, so the
                // left edge is at 3.5, half a unit clear of the others.
                wall->x = 0;
                const plangeometry::Bounds own = plangeometry::boundsOf(*wall);
                wall->x = float(limits::kPosition.clamp(all.maxX + 0.5 - own.minX));
            }
            wall->setNeedsRebind(true);
            // Right after the last wall among the group's own children (so the
            // transforms before it place it the same), else at the group's end.
            unsigned position = unsigned(group.children.size());
            // Searches from the back for the last wall that is a direct child. For translation,
            // wall, wall, group the new wall goes to place 3. The decrement inside the condition
            // lets the unsigned index stop after 0 without wrapping.
            for (size_t i = group.children.size(); i-- > 0;)
                if (dynamic_cast<Wall*>(group.children[i].get())) {
                    position = unsigned(i + 1);
                    break;
                }
            DocumentTextures with = textures;
            // Counts the slot the new wall really has: 0 for a plain one, the copied wall's slot
            // otherwise.
            with.addReference(wall->getTextureID());
            raw = wall.get();
            std::vector<std::unique_ptr<CSGNode>> nodes;
            nodes.push_back(std::move(wall));
            return AddRemoveNodesCommand::adding("Add Shape", *this, {{&group, position, raw}},
                                                 std::move(nodes), textures, std::move(with));
        },
        [&] { select(raw); });
    return made ? raw : nullptr;
}

namespace {
// Compares addresses among the direct children only. Gives -1 for a node deeper down, in another
// group, or null; setStaticRotation makes use of that -1.
int childIndex(const CSGGroup& group, const CSGNode* node) {
    for (size_t i = 0; i < group.children.size(); ++i)
        if (group.children[i].get() == node) return int(i);
    return -1;
}
// Where a transform goes in a decoration: before its first node that is
// neither a translation nor a rotation (its first shape).
unsigned beforeFirstShape(const CSGGroup& group) {
    // For translation, rotation, wall this gives 2. An empty group gives 0, and a group of only
    // such transforms gives its size, which appends.
    unsigned i = 0;
    while (i < group.children.size() &&
           (dynamic_cast<const CSGTranslation*>(group.children[i].get()) ||
            dynamic_cast<const CSGRotation*>(group.children[i].get())))
        ++i;
    return i;
}
}  // namespace

TransformHandle* CLevelMapDoc::transformHandleFor(CSGNode* node) {
    // A handle is made only for a transform that is a direct child of a decoration. It refers to
    // both the node and that decoration's handle, so the owner has to be found first.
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

// Adds a transform with starting values and selects it. Both kinds of rotation start with the Y
// axis set, so they have a usable axis from the beginning.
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
    // The new node goes after the unbroken run of transforms at the front, so it is the last of
    // them to apply and still affects the shapes behind. For translation, rotation, wall it goes
    // to place 2.
    unsigned position = 0;
    while (position < group.children.size() && isTransformNode(*group.children[position]))
        ++position;
    // Taken before the node is moved into the command, because the handle is looked up by this
    // address afterwards.
    CSGNode* raw = node.get();
    perform(std::make_unique<TransformNodeCommand>("Insert Transform", group, position,
                                                   std::move(node), false, *this),
            [&] { select(transformHandleFor(raw)); });
    return transformHandleFor(raw);
}

// Removes one transform from its decoration, under the step name the caller gives. It refuses,
// with a message, to remove the last node that places the decoration.
bool CLevelMapDoc::deleteTransform(TransformHandle& transform, const std::string& stepName) {
    CSGGroup& group = transform.decoration().group();
    const CSGNode* node = &transform.transform();
    const auto places = [](const CSGNode& n) {
        return dynamic_cast<const CSGTranslation*>(&n) ||
               dynamic_cast<const CSGTransformation*>(&n);
    };
    // Only translations and matrices are counted. In a group with one translation and one rotation
    // the rotation can go but the translation cannot; with two translations either one can go.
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
    // A null node with the flag set to true takes the child at this index out. With a node, true
    // puts it in that child's place and false inserts it there.
    return perform(std::make_unique<TransformNodeCommand>(
        stepName, group, unsigned(childIndex(group, node)), nullptr, true, *this));
}

// The kinds are 0 for none, 1 for a spin and 2 for a precession. Returns false when the decoration
// already has that kind or the number is outside this range, so no empty step is made.
bool CLevelMapDoc::setAnimation(DecorationHandle* decoration, int kind) {
    if (!decoration) return false;
    CSGGroup& group = decoration->group();
    CSGNode* current = decoration->spin();
    if (!current) current = decoration->precession();
    // If a decoration has both, the spin is taken as the current animation and the precession is
    // left untouched.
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
    // The old animation's place in the order is kept. For kind 0, next is still null, so the same
    // call removes it.
    if (current)
        return perform(std::make_unique<TransformNodeCommand>("Animation", group,
                                                              unsigned(childIndex(group, current)),
                                                              std::move(next), true, *this));
    // Reached only when there was no animation. Kind 0 was turned away above, so next holds a node
    // here.
    return perform(std::make_unique<TransformNodeCommand>(
        "Animation", group, beforeFirstShape(group), std::move(next), false, *this));
}

// Adds or removes the decoration's fixed rotation. Returns false when it is already in the wanted
// state.
bool CLevelMapDoc::setStaticRotation(DecorationHandle* decoration, bool on) {
    if (!decoration || (decoration->rotation() != nullptr) == on) return false;
    CSGGroup& group = decoration->group();
    if (on) {
        auto rotation = std::make_unique<CSGRotation>();
        rotation->AxisX = 1;
        // The rotation goes right after the translation: with that at 0, the rotation gets place
        // 1. Without a translation childIndex gives -1, so t + 1 is 0 and the rotation goes to the
        // front of the group.
        const int t = childIndex(group, decoration->translation());
        return perform(std::make_unique<TransformNodeCommand>(
            "Static Rotation", group, unsigned(t + 1), std::move(rotation), false, *this));
    }
    return perform(std::make_unique<TransformNodeCommand>(
        "Static Rotation", group, unsigned(childIndex(group, decoration->rotation())), nullptr,
        true, *this));
}
