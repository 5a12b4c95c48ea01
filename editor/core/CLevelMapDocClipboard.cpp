// The document's clipboard: the selection as level-file text, pasted text,
// and Duplicate.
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

// Turns the selection into level-file text, reads such text back into new nodes, and copies
// selected nodes directly. Paste and Duplicate share one pattern: the first lambda given to
// perform builds an AddRemoveNodesCommand from nodes, their places and a changed copy of the
// texture table, and the second selects the new nodes. Paste gives its walls texture slots by
// picture name, while Duplicate keeps the slots of the originals and only counts further
// references. Decorations and lights are moved through NodeHandles, walls and items by their own x
// and z.
std::string CLevelMapDoc::selectionText() const {
    std::vector<PlacedNode*> nodes = selectedWallsAndItems();
    // Items of an unknown type are left out of the text. Walls stay, because the cast to Item
    // gives null for them.
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](PlacedNode* node) {
                                   const auto* item = dynamic_cast<const Item*>(node);
                                   return item && !item->knownType();
                               }),
                nodes.end());
    const std::vector<const CSGNode*> treeNodes = selectedTreeNodes();
    // With nothing to copy the result is an empty string, not a fragment without nodes. A
    // selection of only unknown items and no decoration or light ends here too.
    if (nodes.empty() && treeNodes.empty()) return {};
    return levelclipboard::fragmentText({nodes.begin(), nodes.end()}, textures, treeNodes);
}

// Returns whether the paste was made. The text is parsed before perform is called, so unreadable
// text only shows a message. With a point given, the middle of the pasted bounds goes there;
// without one, everything shifts by one gridStep along x.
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
    std::vector<PlacedNode*> pasted;
    std::vector<CSGNode*> treePasted;
    // Set inside the first lambda when a picture gets no slot, and read after perform to show one
    // message however many walls were refused.
    bool refused = false;
    const bool made = perform(
        [&]() -> std::unique_ptr<EditCommand> {
            // Decorations and lights stand in the plan at their handles' places.
            std::vector<std::unique_ptr<NodeHandle>> treeHandles;
            // These handles serve only to measure and move the nodes while the command is built.
            // The lasting ones, which the selection needs, come from handleFor in the second
            // lambda.
            for (auto& node : fragment->treeNodes) {
                std::unique_ptr<NodeHandle> handle;
                // Whatever is not a light is cast to CSGGroup unchecked, so this relies on
                // readFragment putting only lights and groups into treeNodes.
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
                // A decoration or light counts as a single point in the bounds, a wall or item
                // with its whole extent.
                for (const auto& handle : treeHandles) b.add(handle->x, handle->z);
                dx = at->first - b.centreX();
                dz = at->second - b.centreZ();
                // The displacement is snapped, not each node, so the pasted pieces keep their
                // distances to each other.
                if (snap) {
                    dx = plangrid::nearestSteps(dx, gridStep);
                    dz = plangrid::nearestSteps(dz, gridStep);
                }
            }

            CSGGroup& group = *level->levelGroup;
            // References and new slots are entered in this copy. The command gets the table from
            // before and this one, and the document's own table is not changed here.
            DocumentTextures with = textures;
            std::vector<AddRemoveNodesCommand::Place> places;
            std::vector<std::unique_ptr<CSGNode>> nodes;
            // A wall comes on slot 0, then takes its own picture's slot.
            auto takePicture = [&](Wall& wall, const std::string& picture) {
                wall.setTextureID(0);
                wall.setNeedsRebind(true);
                // Slot 0 is counted first, so the wall already holds a valid reference when assign
                // moves it to another slot. An empty picture name leaves it on slot 0.
                with.addReference(0);
                if (!picture.empty() &&
                    with.assign(wall, picture) == DocumentTextures::Assigned::Refused)
                    refused = true;
            };
            // Within the places a level file holds: what is saved opens as saved.
            auto moved = [](float v, double by) {
                return float(limits::kPosition.clamp(double(v) + by));
            };
            unsigned fieldAt = 0;
            CSGGroup* root = nullptr;
            // Fills in the playing field's index among its siblings and the group holding it,
            // which is where decorations are inserted.
            level->rootGroup.findNode(level->levelGroup, fieldAt, root);
            unsigned decorationsIn = 0, lightsIn = 0;
            // Lights are handled in the first loop, before the walls and items have places, so
            // their number is needed in advance. With 10 children in the field, 3 walls or items
            // and 2 lights, the walls and items get places 10 to 12 and the lights 13 and 14.
            const size_t wallsAndItems = fragment->nodes.size();
            for (size_t i = 0; i < fragment->treeNodes.size(); ++i) {
                std::unique_ptr<CSGNode>& node = fragment->treeNodes[i];
                NodeHandle& handle = *treeHandles[i];
                handle.moveTo(moved(handle.x, dx), moved(handle.z, dz));
                std::vector<Wall*> walls;
                if (auto* decoration = dynamic_cast<DecorationHandle*>(&handle))
                    walls = decoration->walls();
                // Pictures are matched to the decoration's walls by index, and the loop ends with
                // the shorter of the two lists.
                for (size_t k = 0; k < walls.size() && k < fragment->treePictures[i].size(); ++k)
                    takePicture(*walls[k], fragment->treePictures[i][k]);
                // Decorations before the playing field after the others; lights at
                // the field's end, after the walls and items.
                if (dynamic_cast<LightHandle*>(&handle))
                    places.push_back({&group,
                                      unsigned(group.children.size() + wallsAndItems + lightsIn++),
                                      node.get()});
                else
                    places.push_back({root, fieldAt + decorationsIn++, node.get()});
                // The raw pointer is noted before ownership moves to nodes. It stays valid, since
                // moving a unique_ptr does not move the node.
                treePasted.push_back(node.get());
                nodes.push_back(std::move(node));
            }
            for (size_t i = 0; i < fragment->nodes.size(); ++i) {
                std::unique_ptr<PlacedNode>& node = fragment->nodes[i];
                node->x = moved(node->x, dx);
                node->z = moved(node->z, dz);
                node->isSelected = false;
                PlacedNode* raw = node.get();
                if (auto* wall = dynamic_cast<Wall*>(raw))
                    takePicture(*wall, fragment->pictures[i]);
                places.push_back({&group, unsigned(group.children.size() + i), raw});
                nodes.push_back(std::move(node));
                pasted.push_back(raw);
            }
            return AddRemoveNodesCommand::adding("Paste", *this, std::move(places),
                                                 std::move(nodes), textures, std::move(with));
        },
        [&] {
            // Handles are fetched only now, so the selection holds the document's own handles and
            // not the temporary ones above.
            for (CSGNode* node : treePasted) pasted.push_back(handleFor(node));
            lights();  // the pasted lights numbered in file order
            setSelection(pasted);
        });
    if (refused)
        host_.showMessage("The level already uses " + std::to_string(DocumentTextures::kMaxSlots) +
                          " textures: pasted walls without a free slot show the fallback picture.");
    return made;
}

// Copies are shifted by dx along x and keep their z. Returns false at once when nothing is
// selected, before perform is called.
bool CLevelMapDoc::duplicateSelection(float dx) {
    if (!level || !level->levelGroup) return false;
    const std::vector<PlacedNode*> originals = selectedWallsAndItems();
    const std::vector<NodeHandle*> handles = selectedHandles();
    if (originals.empty() && handles.empty()) return false;
    std::vector<PlacedNode*> copies;
    std::vector<CSGNode*> treeCopies;
    return perform(
        [&]() -> std::unique_ptr<EditCommand> {
            // Taken again: the end of a gesture may have changed the selection.
            const std::vector<PlacedNode*> originals = selectedWallsAndItems();
            const std::vector<NodeHandle*> handles = selectedHandles();
            CSGGroup& group = *level->levelGroup;
            DocumentTextures with = textures;
            std::vector<AddRemoveNodesCommand::Place> places;
            std::vector<std::unique_ptr<CSGNode>> nodes;
            // Decorations and lights: each copy right after its original (places
            // counted as they will be once every copy is in).
            std::map<const CSGGroup*, unsigned> addedIn;
            for (NodeHandle* handle : handles) {
                unsigned position = 0;
                CSGGroup* parent = nullptr;
                // A handle whose node is no longer in the level tree is skipped, and the others
                // are still copied.
                if (!level->rootGroup.findNode(handle->target(), position, parent)) continue;
                std::unique_ptr<CSGNode> copy = levelclipboard::copyOfTreeNode(*handle->target());
                if (!copy) continue;
                // The handle made here is stored under the copy's address, so the second lambda
                // gets the same one back when it selects the copies.
                if (NodeHandle* copied = handleFor(copy.get())) {
                    copied->pull();
                    copied->moveTo(float(limits::kPosition.clamp(double(copied->x) + dx)),
                                   copied->z);
                }
                // The copied walls already carry their slot numbers, so each slot only needs one
                // more reference per wall using it.
                for (int slot : levelclipboard::wallSlots(*copy)) with.addReference(slot);
                // Each copy already placed in this parent pushes later places on by one. For
                // originals at 2 and 5 of one group, taken in that order, the copies go to 3 and
                // 7.
                places.push_back({parent, position + 1 + addedIn[parent]++, copy.get()});
                treeCopies.push_back(copy.get());
                nodes.push_back(std::move(copy));
            }
            // Walls and items at the end of their group: a decoration's shape stays
            // in its decoration, right after its last child.
            for (PlacedNode* original : originals) {
                std::unique_ptr<PlacedNode> copy = levelclipboard::copyOfNode(*original);
                if (!copy) continue;
                unsigned position = 0;
                CSGGroup* parent = &group;
                // An original not found in the tree has its copy put into the playing field, so
                // parent is set back in case the search changed it.
                if (!level->rootGroup.findNode(original, position, parent)) parent = &group;
                copy->x = float(limits::kPosition.clamp(double(copy->x) + dx));
                if (auto* wall = dynamic_cast<Wall*>(copy.get()))
                    with.addReference(wall->getTextureID());
                // addedIn also holds the decoration and light copies counted above. In a group of
                // 10 children that gained one light copy, the first wall copy goes to place 11.
                places.push_back(
                    {parent, unsigned(parent->children.size() + addedIn[parent]++), copy.get()});
                copies.push_back(copy.get());
                nodes.push_back(std::move(copy));
            }
            // When no copy could be made, no command is handed over, rather than one that adds
            // nothing.
            if (places.empty()) return nullptr;
            return AddRemoveNodesCommand::adding("Duplicate", *this, std::move(places),
                                                 std::move(nodes), textures, std::move(with));
        },
        [&] {
            for (CSGNode* copy : treeCopies) copies.push_back(handleFor(copy));
            setSelection(copies);
        });
}
