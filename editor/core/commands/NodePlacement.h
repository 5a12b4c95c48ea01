#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EditCommand.h"

class PlacedNode;

// Where a node lies on the field and how it is turned and sized: its
// position, a wall's width, depth and orientation, the start marker's
// heading. Items have a position only.
struct NodePlacement {
    float x = 0, z = 0;
    float width = 0, depth = 0;  // walls
    float angle = 0;             // a wall's orientation, the marker's heading

    static NodePlacement of(const PlacedNode& node);
    void applyTo(PlacedNode& node) const;
    bool operator==(const NodePlacement& o) const {
        return x == o.x && z == o.z && width == o.width && depth == o.depth && angle == o.angle;
    }
    bool operator!=(const NodePlacement& o) const { return !(*this == o); }
};

// Nodes taken from one placement to another as a step. What the step is
// (a move, a turn, a resize) is the subclass's, with its name.
class PlacementCommand : public EditCommand {
public:
    struct Change {
        PlacedNode* node;
        NodePlacement before, after;
    };
    explicit PlacementCommand(std::vector<Change> changes) : changes_(std::move(changes)) {}
    void redo() override;
    void undo() override;
    const std::vector<Change>& changes() const { return changes_; }
    // Whether any node ends elsewhere than it began.
    bool changesAnything() const;

protected:
    Change& changeAt(size_t i) { return changes_[i]; }

private:
    std::vector<Change> changes_;
};
