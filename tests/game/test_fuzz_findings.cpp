// Levels a fuzzer once broke the game with, played again on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ArcSegment.h"
#include "GameTestSupport.h"
#include "Snake.h"

namespace {

std::string findingText(const char* name) {
    std::ifstream in(std::string(COILQUEST_SOURCE_DIR) + "/tests/fuzz/findings/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool meshIsFinite(const BodySegment& segment) {
    for (const MeshVertex& v : segment.vertices)
        for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                        v.normal.z, v.s, v.t})
            if (!std::isfinite(f)) return false;
    return true;
}

}  // namespace

// The turning angle is given twice, 45 then 0.0001: every turn sweeps an arc
// far below one band of the tube's mesh, and the mesh must still be finite.
TEST_F(GameTest, ATinyTurningAngleKeepsEveryBodyMeshFinite) {
    const std::string level = findingText("tiny_turning_angle.xml");
    ASSERT_FALSE(level.empty());
    tree->write("../Levels/tiny_turning_angle.xml", level);
    makeGame();
    std::srand(1);
    ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/tiny_turning_angle.xml").c_str()));
    ASSERT_TRUE(game->startGame(false));
    game->autopilot = true;
    int arcs = 0;
    for (int frame = 0; frame < 300; ++frame) {
        game->gameStep(16);
        for (const auto& segment : snake().segments) {
            ASSERT_TRUE(meshIsFinite(*segment)) << "frame " << frame;
            const auto* arc = dynamic_cast<const ArcSegment*>(segment.get());
            if (arc && arc->sweep != 0.0f) ++arcs;
        }
    }
    EXPECT_GT(arcs, 0) << "the snake never turned: the level no longer shows the fault";
}
