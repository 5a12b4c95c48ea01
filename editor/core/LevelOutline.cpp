/*
 * Shows the level's node tree as a flat, indented list and ties its rows to the document's
 * selection in both directions. rows walks the tree, choose turns a row into a selection, and
 * selectedRows finds the rows that stand for the current selection. Between them chosen_ remembers
 * the row last picked, since several rows can lead to the same selection or to none. Rows hold
 * plain pointers to nodes and their parents, so a list has to be made anew once the tree has
 * changed.
 */
#include "LevelOutline.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>

#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelSurvey.h"
#include "NodeHandle.h"
#include "NodeNames.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "commands/ReorderNodeCommand.h"

namespace {
// Declared apart from its body because GCC does not take the attribute on a definition; with it
// the compiler checks the arguments against the format.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Longer text is cut to 511 characters; vsnprintf ends it with a zero either way.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Whether the node is the editor's own and not written to the file.
bool editorsOwn(const CSGNode& node) {
    return dynamic_cast<const SnakeStartMarker*>(&node);
}

// One Namer is passed by reference through the whole walk, so lights and decorations are numbered
// from 1 across all groups, not afresh in each. The numbers of walls and items are filled in
// beforehand by rows.
struct Namer {
    std::map<const CSGNode*, int> numbers;  // walls and items as the check counts them
    int decorations = 0, lights = 0;
};

// Adds a row for each child and, right after it, the rows of what lies inside that child one level
// deeper, so a group's content follows its own row.
void addRows(CSGGroup& group, int depth, const CLevelMapDoc& doc, Namer& namer,
             std::vector<OutlineRow>& rows) {
    for (const auto& child : group.children) {
        CSGNode* node = child.get();
        if (editorsOwn(*node)) continue;
        OutlineRow row{node, &group, depth, OutlineRow::Other, {}};
        // The order of the tests matters: a cast to CSGGroup also succeeds for every class derived
        // from it, so that test has to come after the more specific kinds.
        if (auto* g = dynamic_cast<GameSettingsNode*>(node)) {
            row.kind = OutlineRow::Settings;
            row.name =
                format("GameSettingsNode (%g items, start %g, %g)", double(g->normalItemsNumber),
                       g->snakeInitialPosX, g->snakeInitialPosZ);
        } else if (dynamic_cast<TexturesNode*>(node)) {
            row.kind = OutlineRow::Textures;
            row.name = "TexturesNode";
        } else if (auto* sky = dynamic_cast<CICubeMapNode*>(node)) {
            row.kind = OutlineRow::Sky;
            row.name = "Sky box (CICubeMapNode " + sky->TextureBaseName + ")";
        } else if (dynamic_cast<LevelGroupNode*>(node)) {
            row.kind = OutlineRow::LevelGroup;
            row.name = "LevelGroupNode";
        } else if (auto* f = dynamic_cast<LevelFloor*>(node)) {
            row.kind = OutlineRow::Floor;
            row.name = format("LevelFloor (%d x %d)", f->Width, f->Heigth);
        } else if (auto* w = dynamic_cast<Wall*>(node)) {
            row.kind = OutlineRow::Wall;
            // A wall the survey did not list gets number 0, as the map makes a missing entry on
            // the spot.
            row.name = wallName(namer.numbers[w], *w);
        } else if (auto* i = dynamic_cast<Item*>(node)) {
            row.kind = OutlineRow::Item;
            row.name = itemName(namer.numbers[i], *i);
        } else if (auto* l = dynamic_cast<CSGLight*>(node)) {
            row.kind = OutlineRow::Light;
            row.name = format("Light %d (CSGLight at %g, %g, %g)", ++namer.lights, l->position[0],
                              l->position[1], l->position[2]);
        } else if (auto* t = dynamic_cast<CSGTranslation*>(node)) {
            row.kind = OutlineRow::Transform;
            row.name = format("CSGTranslation (%g, %g, %g)", t->VX, t->VY, t->VZ);
        } else if (auto* r = dynamic_cast<CSGRotation*>(node)) {
            row.kind = OutlineRow::Transform;
            row.name = format("CSGRotation (%g degrees about %g, %g, %g)", r->AngleDeg, r->AxisX,
                              r->AxisY, r->AxisZ);
        } else if (dynamic_cast<CSGTransformation*>(node)) {
            row.kind = OutlineRow::Transform;
            row.name = "CSGTransformation";
        } else if (auto* a = dynamic_cast<CSGAnimRotation*>(node)) {
            row.kind = OutlineRow::Transform;
            row.name = format("CSGAnimRotation (%g degrees a second about %g, %g, %g)",
                              a->AngularSpeedDPS, a->AxisX, a->AxisY, a->AxisZ);
        } else if (auto* p = dynamic_cast<CSGAnimZPrecession*>(node)) {
            row.kind = OutlineRow::Transform;
            row.name = format("CSGAnimZPrecession (declination %g, %g degrees a second)",
                              p->DeclinationDeg, p->AngularSpeedDPS);
        } else if (dynamic_cast<CSGGroup*>(node)) {
            // Only a group directly under the root can be a decoration; one nested deeper is shown
            // as a plain CSGGroup and takes no number.
            const bool decoration =
                &group == &doc.level->rootGroup && isDecorationGroup(*node, *doc.level);
            row.kind = decoration ? OutlineRow::Decoration : OutlineRow::Group;
            row.name = decoration ? format("Decoration %d (CSGGroup)", ++namer.decorations)
                                  : std::string("CSGGroup");
        } else {
            row.name = "Node";
        }
        rows.push_back(row);
        if (auto* g = dynamic_cast<CSGGroup*>(node)) addRows(*g, depth + 1, doc, namer, rows);
    }
}

// Gathers walls and items at any depth, in tree order, for selecting a whole group at once.
void collectPlaced(CSGGroup& group, std::vector<PlacedNode*>& out) {
    for (const auto& child : group.children) {
        if (editorsOwn(*child)) continue;
        if (dynamic_cast<Wall*>(child.get()) || dynamic_cast<Item*>(child.get()))
            out.push_back(static_cast<PlacedNode*>(child.get()));
        else if (auto* g = dynamic_cast<CSGGroup*>(child.get()))
            collectPlaced(*g, out);
    }
}
}  // namespace

LevelOutline::LevelOutline(CLevelMapDoc& doc) : doc_(doc) {
    // A selection made anywhere else ends the chosen row's claim.
    selectionChanged_ = doc_.selectionDidChange.subscribe([this] {
        // choose sets the flag around its own setSelection, whose notice would otherwise clear the
        // row it has just remembered.
        if (!choosing_) chosen_ = nullptr;
    });
    // The old level's nodes are about to go, and chosen_ would be left pointing at one of them.
    levelReplaced_ = doc_.levelWillBeReplaced.subscribe([this] { chosen_ = nullptr; });
}

std::vector<OutlineRow> LevelOutline::rows() const {
    std::vector<OutlineRow> rows;
    if (!doc_.level) return rows;
    Namer namer;
    // The survey has to be taken before the walk, which only looks the numbers up.
    const LevelSurvey survey = surveyLevel(doc_.level->parts());
    for (const auto& w : survey.walls) namer.numbers[w.node] = w.number;
    for (const auto& i : survey.items) namer.numbers[i.node] = i.number;
    addRows(doc_.level->rootGroup, 0, doc_, namer, rows);
    return rows;
}

// Gives what the document should select for a row. The order of the checks decides: a wall inside
// a decoration is returned before the question of which decoration it belongs to is asked.
std::vector<PlacedNode*> LevelOutline::selectionFor(const OutlineRow& row) const {
    if (!doc_.level) return {};
    // The document's handle stands in for a light or a decoration in the selection, which holds
    // PlacedNode pointers.
    if (row.kind == OutlineRow::Light || row.kind == OutlineRow::Decoration)
        return {doc_.handleFor(row.node)};
    // A shape of a decoration is chosen on its own (its form edits its place
    // within the decoration); the rest of a decoration stands for all of it.
    if (row.kind == OutlineRow::Wall) return {static_cast<PlacedNode*>(row.node)};
    // So is one of its transforms (its form edits that transform's fields).
    if (row.kind == OutlineRow::Transform)
        if (TransformHandle* transform = doc_.transformHandleFor(row.node)) return {transform};
    // Also reached by a transform without a handle. A plain group inside a decoration selects the
    // whole decoration, not the walls that collectPlaced would find in it.
    if (DecorationHandle* decoration = doc_.decorationOf(row.node)) return {decoration};
    switch (row.kind) {
        case OutlineRow::Floor:
        case OutlineRow::Wall:
        case OutlineRow::Item:
            return {static_cast<PlacedNode*>(row.node)};
        case OutlineRow::Group: {
            std::vector<PlacedNode*> placed;
            collectPlaced(*static_cast<CSGGroup*>(row.node), placed);
            return placed;
        }
        // Rows such as the settings have nothing to select, so choosing one empties the selection;
        // chosen_ still keeps the row marked.
        default:
            return {};
    }
}

void LevelOutline::choose(const OutlineRow& row) {
    const std::vector<PlacedNode*> nodes = selectionFor(row);
    // Set before the selection changes, so that a listener asking for selectedRows during the
    // notice already gets the new row.
    chosen_ = row.node;
    choosing_ = true;
    doc_.setSelection(nodes);
    choosing_ = false;
}

std::vector<size_t> LevelOutline::selectedRows(const std::vector<OutlineRow>& rows) const {
    std::vector<size_t> found;
    // The chosen row alone is marked: after a click on a group with three walls, that is the
    // group's row and not the three walls. If the node is no longer in the list, the selection
    // decides below.
    if (chosen_)
        for (size_t k = 0; k < rows.size(); ++k)
            if (rows[k].node == chosen_) return {k};
    const Selection& selection = doc_.selection();
    for (size_t k = 0; k < rows.size(); ++k) {
        const OutlineRow& row = rows[k];
        const bool handled = row.kind == OutlineRow::Light || row.kind == OutlineRow::Decoration;
        const PlacedNode* standsFor = handled ? doc_.handleFor(row.node)
                                      : row.kind == OutlineRow::Transform
                                          ? doc_.transformHandleFor(row.node)
                                          : dynamic_cast<const PlacedNode*>(row.node);
        if (standsFor && selection.contains(standsFor)) found.push_back(k);
    }
    return found;
}

// Moves stay within one parent, because the reorder command takes a single group and two positions
// in it.
bool LevelOutline::canMove(const OutlineRow& row, const OutlineRow& target) const {
    return doc_.level && row.parent && row.parent == target.parent && row.node != target.node;
}

bool LevelOutline::move(const OutlineRow& row, const OutlineRow& target) {
    if (!canMove(row, target)) return false;
    auto& children = row.parent->children;
    // Positions are looked up among the children, as row numbers differ from them: if the first
    // child holds two nodes, the second child is row 3 but position 1. The editor's own marker has
    // a position but no row.
    auto indexOf = [&](const CSGNode* node) {
        return unsigned(std::find_if(children.begin(), children.end(),
                                     [&](const auto& c) { return c.get() == node; }) -
                        children.begin());
    };
    const unsigned from = indexOf(row.node), to = indexOf(target.node);
    // A node that was not found gives the position past the end, so a row whose node has left this
    // parent is refused.
    if (from >= children.size() || to >= children.size()) return false;
    // The callback goes along with the command and captures the document instead of `this`, so it
    // does not depend on the outline still being there.
    CLevelMapDoc& doc = doc_;
    return doc_.perform(std::make_unique<ReorderNodeCommand>(doc_, *row.parent, from, to,
                                                             [&doc] { doc.lights(); }));
}
