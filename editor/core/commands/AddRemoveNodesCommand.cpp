/*
 * Puts nodes into the level's tree and takes them out again, together with the texture table that
 * belongs to each state. held_ runs parallel to places_: a non-null entry owns a node that is out,
 * a null one stands for a node that is not held. redo() and undo() choose between putIn() and
 * takeOut() by adds_, so adding and removing share their code. The three factories differ in the
 * direction and in what held_ starts with.
 */
#include "AddRemoveNodesCommand.h"

#include <algorithm>

#include "CLevelMapDoc.h"
#include "CSGGroup.h"

namespace {
// Within each group, nodes go in from the first place on and come out from
// the last one back, so every recorded position holds when it is used.
void sortPlaces(std::vector<AddRemoveNodesCommand::Place>& places,
                std::vector<std::unique_ptr<CSGNode>>* held) {
    // Indices are sorted rather than the places, so that places and held nodes can be reordered
    // alike and stay parallel.
    std::vector<size_t> order(places.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // This brings the places of one group together; std::less gives pointers to unrelated
        // objects an order, which a plain < does not promise.
        if (places[a].parent != places[b].parent)
            return std::less<CSGGroup*>()(places[a].parent, places[b].parent);
        // Nodes for places 2 and 5 go in as 2, then 5, and come out as 5, then 2. Put in the other
        // way round, the node at 5 would be pushed on to 6.
        return places[a].position < places[b].position;
    });
    std::vector<AddRemoveNodesCommand::Place> sorted;
    std::vector<std::unique_ptr<CSGNode>> sortedHeld;
    for (size_t i : order) {
        sorted.push_back(places[i]);
        if (held) sortedHeld.push_back(std::move((*held)[i]));
    }
    places = std::move(sorted);
    if (held) *held = std::move(sortedHeld);
}
}  // namespace

AddRemoveNodesCommand::AddRemoveNodesCommand(std::string name, CLevelMapDoc& doc,
                                             std::vector<Place> places, bool adds,
                                             DocumentTextures tableWithout,
                                             DocumentTextures tableWith)
    : name_(std::move(name)),
      doc_(doc),
      places_(std::move(places)),
      adds_(adds),
      tableWithout_(std::move(tableWithout)),
      tableWith_(std::move(tableWith)) {}

std::unique_ptr<AddRemoveNodesCommand> AddRemoveNodesCommand::adding(
    std::string name, CLevelMapDoc& doc, std::vector<Place> places,
    std::vector<std::unique_ptr<CSGNode>> nodes, DocumentTextures tableWithout,
    DocumentTextures tableWith) {
    // Needs one node for each place, in the same order, since both are rearranged by the same
    // indices.
    sortPlaces(places, &nodes);
    std::unique_ptr<AddRemoveNodesCommand> c(
        new AddRemoveNodesCommand(std::move(name), doc, std::move(places), true,
                                  std::move(tableWithout), std::move(tableWith)));
    c->held_ = std::move(nodes);
    return c;
}

std::unique_ptr<AddRemoveNodesCommand> AddRemoveNodesCommand::removing(
    std::string name, CLevelMapDoc& doc, std::vector<Place> places, DocumentTextures tableWith,
    DocumentTextures tableWithout) {
    sortPlaces(places, nullptr);
    // The tables change places here: the constructor takes the one without the nodes first.
    std::unique_ptr<AddRemoveNodesCommand> c(
        new AddRemoveNodesCommand(std::move(name), doc, std::move(places), false,
                                  std::move(tableWithout), std::move(tableWith)));
    // Null entries, as the nodes stay in the tree until the first redo() takes them out.
    c->held_.resize(c->places_.size());
    return c;
}

std::unique_ptr<AddRemoveNodesCommand> AddRemoveNodesCommand::added(std::string name,
                                                                    CLevelMapDoc& doc,
                                                                    std::vector<Place> places,
                                                                    DocumentTextures tableWithout,
                                                                    DocumentTextures tableWith) {
    sortPlaces(places, nullptr);
    std::unique_ptr<AddRemoveNodesCommand> c(
        new AddRemoveNodesCommand(std::move(name), doc, std::move(places), true,
                                  std::move(tableWithout), std::move(tableWith)));
    // The nodes are in the tree already, so a redo() before any undo() inserts nothing and just
    // sets the table.
    c->held_.resize(c->places_.size());
    return c;
}

void AddRemoveNodesCommand::redo() {
    adds_ ? putIn() : takeOut();
}
void AddRemoveNodesCommand::undo() {
    adds_ ? takeOut() : putIn();
}

void AddRemoveNodesCommand::putIn() {
    // Moving a node into the tree leaves its held_ entry null, so a repeated call does not insert
    // it twice.
    for (size_t i = 0; i < places_.size(); ++i)
        if (held_[i])  // else already in
            doc_.insertChild(*places_[i].parent, places_[i].position, std::move(held_[i]));
    setTable(tableWith_);
}

void AddRemoveNodesCommand::takeOut() {
    for (size_t i = places_.size(); i-- > 0;) {
        if (held_[i]) continue;  // already out
        Place& p = places_[i];
        auto& c = p.parent->children;
        unsigned position = p.position;
        if (position >= c.size() || c[position].get() != p.node) {
            // Not where it was put: looked for in its group.
            CSGGroup* parent = nullptr;
            // A node no longer in its group is passed over: its held_ entry stays null, so putIn()
            // skips it as well.
            if (!p.parent->findNode(p.node, position, parent) || parent != p.parent) continue;
        }
        // The command owns the node from here on, and putIn() gives back the same object, so
        // p.node still matches it next time.
        held_[i] = doc_.removeChild(*p.parent, position);
    }
    setTable(tableWithout_);
}

void AddRemoveNodesCommand::setTable(const DocumentTextures& table) {
    // An equal table is left as it is, which spares a needless texturesChanged().
    if (doc_.textures == table) return;
    doc_.textures = table;
    doc_.texturesChanged();
}
