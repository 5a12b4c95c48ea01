#pragma once

// The plan view under test: a new level in a 320 x 320 offscreen frame,
// and the world points the mouse presses, moves and releases at.

#include <cmath>
#include <memory>

#include "CEditGLView.h"
#include "LevelGroupNode.h"
#include "ViewTestSupport.h"
#include "Wall.h"

// The plan view fills the 320 x 320 frame with zoom 1/8: 20 pixels a world
// unit, world (0, 0) at pixel (160, 159) from the top left.
class PlanViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        plan = std::make_unique<CEditGLView>(doc);
        plan->onSize(320, 320);
        plan->setZoom(0.125f);
        plan->draw();
    }
    struct Pixel {
        int x, y;
    };
    // The mouse position of world point (x, z), as the pane receives it.
    static Pixel at(float x, float z) {
        return {int(std::lround(160 + 20 * x)), int(std::lround(159 + 20 * z))};
    }
    void press(float x, float z, unsigned modifiers = kNoModifier) {
        plan->onLeftDown(at(x, z).x, at(x, z).y, modifiers);
    }
    void move(float x, float z) { plan->onMouseMove(at(x, z).x, at(x, z).y); }
    void release(float x, float z) { plan->onLeftUp(at(x, z).x, at(x, z).y); }

    Wall* addWall(float x, float z, float w, float d) {
        auto* wall =
            static_cast<Wall*>(doc.level->levelGroup->append(std::make_unique<Wall>(x, z, w, d)));
        doc.wallCreated(wall);
        return wall;
    }
    size_t fieldSize() const { return doc.level->levelGroup->children.size(); }

    std::unique_ptr<CEditGLView> plan;
};
