// Levels a fuzzer once broke the game with, played again on every run.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ArcSegment.h"
#include "GameTestSupport.h"
#include "LevelFloor.h"
#include "LevelReader.h"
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

// A floor as large as a level may have (the file's width is held at the
// largest): the autopilot's grid grows coarser instead of larger, so its
// frames stay as cheap as on a small floor. Five seconds of play took 15 s
// of a sanitized build and 5 s of an optimized one before; now about 0.1 s.
TEST_F(GameTest, TheAutopilotPlaysTheLargestFloorAtItsUsualPace) {
    const std::string level = findingText("largest_floor.xml");
    ASSERT_FALSE(level.empty());
    tree->write("../Levels/largest_floor.xml", level);
    makeGame();
    std::srand(1);
    ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/largest_floor.xml").c_str()));
    ASSERT_TRUE(game->startGame(false));
    game->autopilot = true;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 300; ++frame) game->gameStep(16);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0) << "300 frames of the autopilot on a 1000 x 1000 floor";
    ASSERT_NE(game->levelReader->floor, nullptr);
    EXPECT_EQ(game->levelReader->floor->Width, 1000);
    EXPECT_FALSE(snake().segments.empty()) << "the snake did not move";
}
