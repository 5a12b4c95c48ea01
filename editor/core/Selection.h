#pragma once

#include <cstddef>
#include <vector>

class PlacedNode;

// The nodes selected in the level, in the order they were selected, each
// with its isSelected flag set (the flag is what the nodes draw by and what
// makes contains() cheap). Changes report whether anything changed, so the
// document tells its views once per change.
class Selection {
public:
    const std::vector<PlacedNode*>& nodes() const { return nodes_; }
    bool empty() const { return nodes_.empty(); }
    size_t size() const { return nodes_.size(); }
    bool contains(const PlacedNode* node) const;
    // The node when exactly one is selected, else nullptr.
    PlacedNode* single() const { return nodes_.size() == 1 ? nodes_.front() : nullptr; }

    // Exactly `nodes` (nulls and repeats left out).
    bool set(const std::vector<PlacedNode*>& nodes);
    bool add(PlacedNode* node);
    bool remove(const PlacedNode* node);
    bool clear();

private:
    std::vector<PlacedNode*> nodes_;
};
