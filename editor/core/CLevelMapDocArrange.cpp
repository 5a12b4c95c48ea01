// The document's arranging of the selection: Align, Distribute, Mirror and
// Repeat, each one step.
#include <algorithm>
#include <cmath>
#include <map>

#include "Arrange.h"
#include "CLevelMapDoc.h"
#include "CSGLight.h"
#include "ForEachNode.h"
#include "Item.h"
#include "LevelClipboard.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "commands/AddRemoveNodesCommand.h"
#include "commands/ChangeFieldsCommand.h"

namespace {

// Clamps while still in double and narrows afterwards, so each place computed here stays within
// limits::kPosition.
float clamped(double v) {
    return float(limits::kPosition.clamp(v));
}

// Works on handles as well as on walls and items, through their placement. A move that would pass
// the position limit stops at it, so a node may travel less than asked.
void moveBy(PlacedNode& node, double dx, double dz) {
    NodePlacement p = NodePlacement::of(node);
    p.x = clamped(double(p.x) + dx);
    p.z = clamped(double(p.z) + dz);
    p.applyTo(node);
}

plangeometry::Bounds boundsOfAll(const std::vector<PlacedNode*>& nodes) {
    plangeometry::Bounds all;
    for (const PlacedNode* node : nodes) all.add(plangeometry::boundsOf(*node));
    return all;
}

// (x, z) turned `degrees` about (ox, oz), the way headings and rotation nodes
// turn: a quarter turn takes (1, 0) from the pivot to (0, -1).
std::pair<double, double> turned(double x, double z, double ox, double oz, double degrees) {
    // Worked through for (0, 1) about the origin by 90 degrees: c is 0 and s is 1, so x becomes 1
    // and z becomes 0.
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double rx = x - ox, rz = z - oz;
    return {ox + rx * c + rz * s, oz - rx * s + rz * c};
}

}  // namespace

// Turns the selection into the nodes to arrange, each once: two selected transforms of one
// decoration yield that decoration a single time. A wall is left out when its decoration is
// selected, since moving both would shift the wall twice.
std::vector<PlacedNode*> CLevelMapDoc::arrangedNodes() {
    std::vector<PlacedNode*> nodes;
    auto add = [&nodes](PlacedNode* node) {
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    };
    for (PlacedNode* node : selection_.nodes()) {
        if (!node || dynamic_cast<const LevelFloor*>(node)) continue;
        // A transform stands for its decoration.
        if (auto* t = dynamic_cast<TransformHandle*>(node)) node = &t->decoration();
        // A shape goes with its decoration when that is selected too.
        if (dynamic_cast<Wall*>(node))
            if (DecorationHandle* d = decorationOf(node); d && d->isSelected) continue;
        // Brings the handle's values up to date with its tree node before bounds and placements
        // are read from it.
        if (auto* h = dynamic_cast<NodeHandle*>(node)) h->pull();
        add(node);
    }
    return nodes;
}

bool CLevelMapDoc::arrangeStep(const std::string& name, size_t fewest,
                               const std::function<void(const std::vector<PlacedNode*>&)>& change) {
    // Checked before perform, so a request with too few nodes does not end a gesture. The count is
    // taken again inside, because ending the gestures may change the selection.
    if (!level || arrangedNodes().size() < fewest) return false;
    return perform([&]() -> std::unique_ptr<EditCommand> {
        const std::vector<PlacedNode*> nodes = arrangedNodes();
        if (nodes.size() < fewest) return nullptr;
        // Every node of the tree the change may touch, and the handles that
        // show them.
        std::vector<CSGNode*> touched;
        // Fields are saved from tree nodes, not handles, and for a group also from everything
        // inside it, because mirroring a decoration changes its shapes, lights and transforms too.
        for (PlacedNode* node : nodes) {
            auto* handle = dynamic_cast<NodeHandle*>(node);
            CSGNode* target = handle ? handle->target() : node;
            touched.push_back(target);
            if (auto* group = dynamic_cast<CSGGroup*>(target))
                forEachNode(*group, [&](CSGNode& inside) { touched.push_back(&inside); });
        }
        // Includes handles of lights and transforms inside a touched decoration, so they are
        // refreshed along with the decoration's own.
        std::vector<NodeHandle*> shown;
        for (const auto& [treeNode, handle] : handles_)
            if (std::find(touched.begin(), touched.end(), treeNode) != touched.end())
                shown.push_back(handle.get());
        using Values = std::vector<std::vector<float>>;
        // Entry i of both lists belongs to touched[i], so `change` may alter fields but must not
        // add or remove nodes.
        Values before, after;
        for (CSGNode* node : touched) before.push_back(arrange::fieldsOf(*node));
        change(nodes);
        for (CSGNode* node : touched) after.push_back(arrange::fieldsOf(*node));
        // Holds its own copies of both lists because undo and redo call it long after this
        // function has returned. Tree nodes are set first, then the handles pull the new values
        // from them.
        auto put = [touched, shown](const Values& values) {
            for (size_t i = 0; i < touched.size(); ++i) arrange::setFields(*touched[i], values[i]);
            for (NodeHandle* handle : shown) handle->pull();
        };
        // Takes the trial change back: the history makes it again by running the command's first
        // action, and if nothing differed the tree and handles stand as they were.
        put(before);
        if (before == after) return nullptr;
        // Both actions set absolute values rather than offsets, so repeated undo and redo cannot
        // drift.
        return std::make_unique<ChangeFieldsCommand>(
            name, std::vector<ChangeFieldsCommand::Action>{[put, after] { put(after); }},
            std::vector<ChangeFieldsCommand::Action>{[put, before] { put(before); }});
    });
}

bool CLevelMapDoc::alignSelection(arrange::Edge edge) {
    // Indexed by the value of `edge`, so the names must stay in the order of arrange::Edge.
    static const char* const names[] = {"Align Left",   "Align Right",     "Align Top",
                                        "Align Bottom", "Align Centres X", "Align Centres Z"};
    return arrangeStep(names[int(edge)], 2, [edge](const std::vector<PlacedNode*>& nodes) {
        // Measured once before anything moves, so every node is aligned to the same line. For
        // nodes covering x 2 to 4 and 5 to 9, Left moves them by 0 and -3, Right by 5 and 0, and
        // Centre X, about 5.5, by 2.5 and -1.5.
        const plangeometry::Bounds all = boundsOfAll(nodes);
        for (PlacedNode* node : nodes) {
            const plangeometry::Bounds b = plangeometry::boundsOf(*node);
            double dx = 0, dz = 0;
            switch (edge) {
                case arrange::Edge::Left:
                    dx = all.minX - b.minX;
                    break;
                case arrange::Edge::Right:
                    dx = all.maxX - b.maxX;
                    break;
                case arrange::Edge::Top:
                    dz = all.minZ - b.minZ;
                    break;
                case arrange::Edge::Bottom:
                    dz = all.maxZ - b.maxZ;
                    break;
                case arrange::Edge::CentreX:
                    dx = all.centreX() - b.centreX();
                    break;
                case arrange::Edge::CentreZ:
                    dz = all.centreZ() - b.centreZ();
                    break;
            }
            if (dx != 0 || dz != 0) moveBy(*node, dx, dz);
        }
    });
}

bool CLevelMapDoc::distributeSelection(bool alongX) {
    return arrangeStep(alongX ? "Distribute X" : "Distribute Z", 3,
                       [alongX](const std::vector<PlacedNode*>& nodes) {
                           // The middles evenly spaced between the first and
                           // the last, in the order they stand.
                           std::vector<std::pair<double, PlacedNode*>> order;
                           for (PlacedNode* node : nodes) {
                               const plangeometry::Bounds b = plangeometry::boundsOf(*node);
                               order.push_back({alongX ? b.centreX() : b.centreZ(), node});
                           }
                           // Nodes with equal middles keep their order in the selection.
                           std::stable_sort(
                               order.begin(), order.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
                           // At least three nodes are guaranteed by arrangeStep, so the divisor is
                           // 2 or more. Middles at 0, 1 and 10 give a gap of 5, and the second
                           // node moves by 0 + 5 - 1 = 4.
                           const double first = order.front().first, last = order.back().first;
                           const double gap = (last - first) / double(order.size() - 1);
                           // Skips the first and the last, which stay where they are. Only middles
                           // are spaced evenly; nodes of different sizes can still have unequal
                           // gaps between their edges.
                           for (size_t i = 1; i + 1 < order.size(); ++i) {
                               const double by = first + gap * double(i) - order[i].first;
                               if (by != 0)
                                   moveBy(*order[i].second, alongX ? by : 0, alongX ? 0 : by);
                           }
                       });
}

bool CLevelMapDoc::mirrorSelection(bool inX) {
    return arrangeStep(
        inX ? "Mirror X" : "Mirror Z", 1, [inX](const std::vector<PlacedNode*>& nodes) {
            const plangeometry::Bounds all = boundsOfAll(nodes);
            const double middle = inX ? all.centreX() : all.centreZ();
            // Reflects a coordinate: with the middle at 5, 2 becomes 8.
            auto across = [middle](float v) { return clamped(2 * middle - double(v)); };
            for (PlacedNode* node : nodes) {
                // The placement is read before a decoration's inside is mirrored and written back
                // at the end of the pass, so the place worked out here is the last one applied.
                // Items and lights change nothing but their place.
                NodePlacement p = NodePlacement::of(*node);
                (inX ? p.x : p.z) = across(inX ? p.x : p.z);
                if (auto* d = dynamic_cast<DecorationHandle*>(node)) {
                    arrange::mirrorDecoration(d->group(), inX);
                } else if (dynamic_cast<Wall*>(node)) {
                    // The same for either line: a wall at 30 becomes -30, and the 150 expected
                    // across the horizontal line is just a half turn from that, which covers the
                    // same rectangle. Subtracting from 0.0f keeps an angle of 0 from becoming -0.
                    p.angle = 0.0f - p.angle;
                } else if (dynamic_cast<SnakeStartMarker*>(node)) {
                    // The heading points along (-sin h, -cos h).
                    p.angle = float(
                        arrange::reducedDegrees(inX ? -double(p.angle) : 180.0 - double(p.angle)));
                    // Adding 0.0f turns a -0, as negating a heading of 0 can give, into plain 0
                    // and leaves other values alone.
                    p.angle += 0.0f;
                }
                p.applyTo(*node);
            }
        });
}

bool CLevelMapDoc::repeatSelection(const arrange::RepeatStep& step) {
    // The level group is needed below as the fallback parent.
    if (!level || !level->levelGroup) return false;
    if (step.count < 1 || step.count > arrange::kMaxRepeatCount) {
        host_.showMessage("Repeat makes 1 to " + std::to_string(arrange::kMaxRepeatCount) +
                          " copies; " + std::to_string(step.count) + " is not among them.");
        return false;
    }
    // The start marker can be arranged but not copied.
    auto copyable = [](PlacedNode* node) {
        return dynamic_cast<Wall*>(node) || dynamic_cast<Item*>(node) ||
               dynamic_cast<NodeHandle*>(node);
    };
    const std::vector<PlacedNode*> chosen = arrangedNodes();
    if (std::none_of(chosen.begin(), chosen.end(), copyable)) return false;
    // Declared outside perform because both functions use them: the first fills them while
    // building the command, the second selects from them once the copies are in the tree.
    std::vector<PlacedNode*> copies;
    std::vector<CSGNode*> treeCopies;
    return perform(
        [&]() -> std::unique_ptr<EditCommand> {
            std::vector<PlacedNode*> originals = arrangedNodes();
            // Measured before the nodes that cannot be copied are dropped, so a selected start
            // marker still counts towards the middle the copies turn about.
            const plangeometry::Bounds all = boundsOfAll(originals);
            originals.erase(std::remove_if(originals.begin(), originals.end(),
                                           [&](PlacedNode* n) { return !copyable(n); }),
                            originals.end());
            if (originals.empty()) return nullptr;
            // Where copy k of what stood at (x, z) goes.
            auto place = [&](double x, double z, int k) {
                // In a ring, dx and dz lead from the middle to the ring's centre; in a row, they
                // are the step from one copy to the next. For a ring with the middle at (0, 0), dx
                // 3, dz 0 and an angle of 90, an item at (0, 0) gets copies at (3, 3), (6, 0) and
                // (3, -3).
                const double ox = all.centreX() + (step.ring ? step.dx : 0);
                const double oz = all.centreZ() + (step.ring ? step.dz : 0);
                auto [nx, nz] = turned(x, z, ox, oz, step.angle * k);
                // The comma puts both additions under the condition.
                if (!step.ring) nx += step.dx * k, nz += step.dz * k;
                return std::pair<float, float>{clamped(nx), clamped(nz)};
            };
            CSGGroup& field = *level->levelGroup;
            // References are counted on a copy of the texture table, so the document's own is
            // untouched if no command results. The command receives both, as the state before and
            // after.
            DocumentTextures with = textures;
            std::vector<AddRemoveNodesCommand::Place> places;
            std::vector<std::unique_ptr<CSGNode>> nodes;
            std::map<const CSGGroup*, unsigned> addedIn;
            // Decorations and lights first, in the order of the tree: each copy
            // goes right after the one before it (places counted as they will be
            // once every copy is in); walls and items after, at their group's end.
            struct Original {
                PlacedNode* node;
                CSGGroup* parent;
                unsigned position;
            };
            std::vector<Original> order;
            for (PlacedNode* node : originals) {
                auto* handle = dynamic_cast<NodeHandle*>(node);
                unsigned position = 0;
                CSGGroup* parent = nullptr;
                if (!level->rootGroup.findNode(handle ? handle->target() : node, position, parent))
                    parent = &field;
                order.push_back({node, parent, position});
            }
            // Sorting by position makes positions rise within each parent, which the offset from
            // addedIn relies on. Walls and items compare as equal and so keep their selection
            // order.
            std::stable_sort(order.begin(), order.end(), [](const Original& a, const Original& b) {
                const bool ta = dynamic_cast<NodeHandle*>(a.node) != nullptr;
                const bool tb = dynamic_cast<NodeHandle*>(b.node) != nullptr;
                if (ta != tb) return ta;
                return ta && a.position < b.position;
            });
            for (const auto& [original, parent, position] : order) {
                for (int k = 1; k <= step.count; ++k) {
                    if (auto* handle = dynamic_cast<NodeHandle*>(original)) {
                        // A decoration or light: each copy after the one before.
                        std::unique_ptr<CSGNode> copy =
                            levelclipboard::copyOfTreeNode(*handle->target());
                        // A copy that cannot be made takes no place, so the positions after it
                        // have no hole.
                        if (!copy) continue;
                        std::unique_ptr<NodeHandle> copied;
                        if (auto* light = dynamic_cast<CSGLight*>(copy.get())) {
                            copied = std::make_unique<LightHandle>(*light);
                        } else {
                            auto& group = static_cast<CSGGroup&>(*copy);
                            // Turned before the pull, so the handle reads its place from the
                            // turned group. A light has only its place turned.
                            arrange::turnDecoration(group, step.angle * k);
                            copied = std::make_unique<DecorationHandle>(group);
                        }
                        copied->pull();
                        const auto [x, z] = place(copied->x, copied->z, k);
                        copied->moveTo(x, z);
                        for (int slot : levelclipboard::wallSlots(*copy)) with.addReference(slot);
                        // With two copies each of decorations at 1 and 3 in one group, the first
                        // pair goes to 2 and 3. The second original then stands at 5, and its
                        // copies go to 3 + 1 + 2 = 6 and 7.
                        places.push_back({parent, position + 1 + addedIn[parent]++, copy.get()});
                        treeCopies.push_back(copy.get());
                        nodes.push_back(std::move(copy));
                        continue;
                    }
                    // Walls and items at the end of their group.
                    std::unique_ptr<PlacedNode> copy = levelclipboard::copyOfNode(*original);
                    if (!copy) continue;
                    const auto [x, z] = place(copy->x, copy->z, k);
                    copy->x = x;
                    copy->z = z;
                    if (auto* wall = dynamic_cast<Wall*>(copy.get())) {
                        // For a wall at 80 with a step angle of 45, copy 2 gets 80 + 90 = 170
                        // degrees.
                        wall->orientationAngle = float(arrange::reducedDegrees(
                            double(wall->orientationAngle) + step.angle * k));
                        with.addReference(wall->getTextureID());
                    }
                    // Counts the copies already placed in the same group: with 5 children and 2
                    // light copies, the first wall goes to 7.
                    places.push_back({parent, unsigned(parent->children.size() + addedIn[parent]++),
                                      copy.get()});
                    copies.push_back(copy.get());
                    nodes.push_back(std::move(copy));
                }
            }
            if (places.empty()) return nullptr;
            return AddRemoveNodesCommand::adding("Repeat", *this, std::move(places),
                                                 std::move(nodes), textures, std::move(with));
        },
        [&] {
            // Asked for only now because handles stand for nodes of the tree; the ones used while
            // building the copies were temporary.
            for (CSGNode* copy : treeCopies) copies.push_back(handleFor(copy));
            lights();  // the new lights numbered in file order
            setSelection(copies);
        });
}
