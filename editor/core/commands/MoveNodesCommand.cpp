/*
 * Shifts nodes in x and z and joins runs of nudges into one step. by() just computes the
 * placements; the nodes move when the inherited redo() applies them. absorb() compares the end of
 * this step with the start of the next.
 */
#include "MoveNodesCommand.h"

#include "LevelFloor.h"
#include "ValueLimits.h"

std::unique_ptr<MoveNodesCommand> MoveNodesCommand::by(const std::vector<PlacedNode*>& nodes,
                                                       float dx, float dz, bool nudge) {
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
    // A node already held at the limit stays in the list with equal before and after, and the list
    // may be empty, so changesAnything() can be false for the result.
    auto command = std::make_unique<MoveNodesCommand>(std::move(changes));
    command->nudge_ = nudge;
    return command;
}

bool MoveNodesCommand::absorb(const EditCommand& next) {
    const auto* other = dynamic_cast<const MoveNodesCommand*>(&next);
    if (!nudge_ || !other || !other->nudge_) return false;
    // The same nodes, each going on from where this step left it.
    const std::vector<Change>& mine = changes();
    const std::vector<Change>& theirs = other->changes();
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i].node != theirs[i].node || mine[i].after != theirs[i].before) return false;
    // Reached once every pair has matched, so a refusal leaves this step whole. A nudge from 0 to
    // 1 followed by one from 1 to 2 becomes 0 to 2.
    for (size_t i = 0; i < mine.size(); ++i) changeAt(i).after = theirs[i].after;
    return true;
}
