/*
 * Keeps the list of selected nodes and the isSelected flag of each in step, so each change writes
 * both. The nodes are not owned, yet later changes write to them, so a node must leave the
 * selection before it is destroyed.
 */
#include "Selection.h"

#include <algorithm>
#include <unordered_set>

#include "PlacedNode.h"

bool Selection::contains(const PlacedNode* node) const {
    return node && node->isSelected;
}

bool Selection::set(const std::vector<PlacedNode*>& nodes) {
    std::vector<PlacedNode*> next;
    next.reserve(nodes.size());
    std::unordered_set<const PlacedNode*> seen;
    for (PlacedNode* node : nodes)
        if (node && seen.insert(node).second) next.push_back(node);
    // Order counts: {B, A} after {A, B} is a change.
    if (next == nodes_) return false;
    // Clearing comes first, as a node may be in both lists.
    for (PlacedNode* node : nodes_) node->isSelected = false;
    for (PlacedNode* node : next) node->isSelected = true;
    nodes_ = std::move(next);
    return true;
}

bool Selection::add(PlacedNode* node) {
    if (!node || node->isSelected) return false;
    node->isSelected = true;
    nodes_.push_back(node);
    return true;
}

bool Selection::remove(const PlacedNode* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it == nodes_.end()) return false;
    (*it)->isSelected = false;
    nodes_.erase(it);
    return true;
}

bool Selection::clear() {
    if (nodes_.empty()) return false;
    for (PlacedNode* node : nodes_) node->isSelected = false;
    nodes_.clear();
    return true;
}
