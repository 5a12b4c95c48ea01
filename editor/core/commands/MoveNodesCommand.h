#pragma once

#include "NodePlacement.h"

// Nodes moved on the field as one step: a drag in the plan (recorded when
// the button is released) or an arrow key.
class MoveNodesCommand : public PlacementCommand {
public:
    static constexpr const char* kName = "Move";
    using PlacementCommand::PlacementCommand;
    // Each of `nodes` (the floor left out: it never moves) dx, dz further.
    // A nudge (an arrow key) takes in the nudge of the same nodes made
    // right after it, so a run of them is one step.
    static std::unique_ptr<MoveNodesCommand> by(const std::vector<PlacedNode*>& nodes, float dx,
                                                float dz, bool nudge = false);
    std::string name() const override { return kName; }
    bool absorb(const EditCommand& next) override;

private:
    bool nudge_ = false;
};
