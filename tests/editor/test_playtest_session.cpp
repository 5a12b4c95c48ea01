// The editor's playtest: played on a worker thread from the document's text,
// cancelled, and its findings' nodes found in the document's tree.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "PlaytestSession.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

namespace {

const std::string kFixtures = std::string(COILQUEST_SOURCE_DIR) + "/tests/tool/fixtures/playtest/";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The level as the editor holds it is played on the worker while the caller
// goes on; the finding of the wall most crashed into names a wall of the
// document's own tree, past the start marker the file does not hold.
TEST(PlaytestSession, PlaysTheDocumentAndNamesItsNodes) {
    FakeHost host;
    CLevelMapDoc doc{host};
    ASSERT_TRUE(doc.OnOpenDocument(kFixtures + "deadly_wall.xml"));
    // A wall added after the start marker stands after it in the tree.
    doc.level->levelGroup->append(std::make_unique<Wall>(5.0f, 5.0f, 1.0f, 1.0f));

    PlaytestSession session;
    PlaytestOptions options;
    options.runs = 2;
    options.seconds = 10;
    session.start("deadly_wall.xml", doc.levelText(), options);
    EXPECT_TRUE(session.busy());
    std::optional<PlaytestReport> report;
    for (int i = 0; i < 3000 && !report; ++i) {
        report = session.takeReport();
        if (!report) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(report) << "no report within 30 s";
    EXPECT_FALSE(session.busy());
    EXPECT_FLOAT_EQ(session.progress(), 1.0f);
    EXPECT_EQ(report->runs, 2);
    const auto most = std::find_if(report->findings.begin(), report->findings.end(),
                                   [](const auto& f) { return f.text.rfind("Most", 0) == 0; });
    ASSERT_NE(most, report->findings.end());
    auto* wall =
        dynamic_cast<Wall*>(playtestNode(doc.level->rootGroup, most->node, doc.snakeStart));
    ASSERT_NE(wall, nullptr);
    EXPECT_FLOAT_EQ(wall->z, -5.25f);
    // The wall after the marker: the file's last wall.
    PlaytestNodePath last = most->node;
    last.back() = 5;
    auto* added = dynamic_cast<Wall*>(playtestNode(doc.level->rootGroup, last, doc.snakeStart));
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->x, 5.0f);
    // Paths the tree does not have name nothing.
    for (const PlaytestNodePath& none : {PlaytestNodePath{}, PlaytestNodePath{99},
                                         PlaytestNodePath{2, 99}, PlaytestNodePath{0, 0}})
        EXPECT_EQ(playtestNode(doc.level->rootGroup, none, doc.snakeStart), nullptr);
}

// Cancel stops a long playtest soon; its report holds the runs finished.
TEST(PlaytestSession, CancelEndsALongPlaytest) {
    PlaytestSession session;
    PlaytestOptions options;
    options.runs = 50;
    options.seconds = 600;
    session.start("meadow.xml", readText(std::string(COILQUEST_SOURCE_DIR) + "/Levels/meadow.xml"),
                  options);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto begun = std::chrono::steady_clock::now();
    session.cancel();
    const std::optional<PlaytestReport> report = session.wait();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2));
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->cancelled);
    EXPECT_LT(report->runs, 50);
    EXPECT_FALSE(session.busy());
}
