#pragma once

#include "NodePlacement.h"

// Nodes turned a quarter turn to the left (counter-clockwise in the plan)
// about one point, as one step: every node's position turns about the point,
// walls and the start marker turn with it.
class RotateNodesCommand : public PlacementCommand {
public:
    static constexpr const char* kName = "Rotate";
    using PlacementCommand::PlacementCommand;
    // `nodes` (the floor left out) turned about (pivotX, pivotZ).
    static std::unique_ptr<RotateNodesCommand> quarterTurn(const std::vector<PlacedNode*>& nodes,
                                                           double pivotX, double pivotZ);
    std::string name() const override { return kName; }
};
