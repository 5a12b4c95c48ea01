#include "MoveNodesCommand.h"

#include "LevelFloor.h"
#include "ValueLimits.h"

std::unique_ptr<MoveNodesCommand> MoveNodesCommand::by(const std::vector<PlacedNode*>& nodes,
                                                       float dx, float dz) {
    std::vector<Change> changes;
    for (PlacedNode* node : nodes) {
        if (!node || dynamic_cast<const LevelFloor*>(node)) continue;
        const NodePlacement before = NodePlacement::of(*node);
        NodePlacement after = before;
        // Within the places a level file holds: what is saved opens as saved.
        after.x = float(limits::kPosition.clamp(double(before.x) + dx));
        after.z = float(limits::kPosition.clamp(double(before.z) + dz));
        changes.push_back({node, before, after});
    }
    return std::make_unique<MoveNodesCommand>(std::move(changes));
}
