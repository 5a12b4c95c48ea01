#include "RotateNodesCommand.h"

#include <cmath>

#include "Item.h"
#include "LevelFloor.h"
#include "NodeHandle.h"
#include "ValueLimits.h"

namespace {
// An angle a quarter turn further, less any whole turns (as the forms reduce
// typed angles): 270 + 90 is 0, -90 + 90 is 0.
float turned(float degrees) {
    const double a = double(degrees) + 90.0;
    return float(a - 360.0 * std::trunc(std::trunc(a) / 360.0));
}
}  // namespace

std::unique_ptr<RotateNodesCommand> RotateNodesCommand::quarterTurn(
    const std::vector<PlacedNode*>& nodes, double pivotX, double pivotZ) {
    std::vector<Change> changes;
    for (PlacedNode* node : nodes) {
        if (!node || dynamic_cast<const LevelFloor*>(node)) continue;
        const NodePlacement before = NodePlacement::of(*node);
        NodePlacement after = before;
        // A turn by +90 degrees about the vertical, the way headings turn:
        // (x, z) relative to the pivot becomes (z, -x).
        const double rx = double(before.x) - pivotX, rz = double(before.z) - pivotZ;
        after.x = float(limits::kPosition.clamp(pivotX + rz));
        after.z = float(limits::kPosition.clamp(pivotZ - rx));
        after.angle = turned(before.angle);
        // Items and the handles of decorations and lights have no heading.
        if (dynamic_cast<const Item*>(node) || dynamic_cast<const NodeHandle*>(node))
            after.angle = before.angle;
        changes.push_back({node, before, after});
    }
    return std::make_unique<RotateNodesCommand>(std::move(changes));
}
