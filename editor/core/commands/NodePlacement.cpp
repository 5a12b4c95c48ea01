/*
 * Reads and writes a node's placement according to its concrete class, and replays lists of
 * placements for the commands derived from PlacementCommand. of() and applyTo() have to cover the
 * same classes and fields, or undo would not restore what one of them skips. Fields a class lacks
 * stay 0 and are not written back.
 */
#include "NodePlacement.h"

#include "NodeHandle.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

NodePlacement NodePlacement::of(const PlacedNode& node) {
    NodePlacement p;
    p.x = node.x;
    p.z = node.z;
    if (auto* handle = dynamic_cast<const NodeHandle*>(&node)) {
        // The node itself, which a form may have changed since the handle looked.
        p.x = handle->nodeX();
        p.z = handle->nodeZ();
    } else if (auto* wall = dynamic_cast<const Wall*>(&node)) {
        p.width = wall->width;
        p.depth = wall->depth;
        p.angle = wall->orientationAngle;
    } else if (auto* marker = dynamic_cast<const SnakeStartMarker*>(&node)) {
        p.angle = marker->heading;
    }
    return p;
}

void NodePlacement::applyTo(PlacedNode& node) const {
    node.x = x;
    node.z = z;
    // of() reads a handle's place from nodeX() and nodeZ(), so the new place has to go through
    // moveTo() as well.
    if (auto* handle = dynamic_cast<NodeHandle*>(&node)) {
        handle->moveTo(x, z);
    } else if (auto* wall = dynamic_cast<Wall*>(&node)) {
        wall->width = width;
        wall->depth = depth;
        wall->orientationAngle = angle;
    } else if (auto* marker = dynamic_cast<SnakeStartMarker*>(&node)) {
        marker->heading = angle;
    }
}

void PlacementCommand::redo() {
    for (const Change& c : changes_) c.after.applyTo(*c.node);
}

void PlacementCommand::undo() {
    // Backwards, so a node listed twice ends at the placement of its first entry.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) it->before.applyTo(*it->node);
}

bool PlacementCommand::changesAnything() const {
    for (const Change& c : changes_)
        if (c.before != c.after) return true;
    return false;
}
