#pragma once

#include "NodePlacement.h"

class Wall;

// One wall given another size by dragging an edge or a corner of it in the
// plan, as one step; its centre moves with what was dragged.
class ResizeWallCommand : public PlacementCommand {
public:
    static constexpr const char* kName = "Resize";
    using PlacementCommand::PlacementCommand;
    std::string name() const override { return kName; }
};
