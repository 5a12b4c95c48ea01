// The level document: new, open and save with what the files hold, the
// commands every change goes through (undo gives back the very same file),
// and the faults of the old document that are mended.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace fs = std::filesystem;

namespace {

// The source tree's path comes from the build as a macro, so the bundled levels and the expected
// file are found whatever folder the tests are started in.
const std::string kSource = COILQUEST_SOURCE_DIR;

// Binary mode keeps line ends as they are, so the comparisons in the tests are byte for byte. A
// path that cannot be opened reads as an empty string, not as an error, which is why the save or
// open is asserted before its file is compared.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the document opens the file. The folder must exist already.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A scratch folder of its own for each test.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs at the same time apart, and the test name keeps the tests of
        // one run apart.
        dir = fs::temp_directory_path() /
              ("cq_doc_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id could have left files here, and the failed save
        // test counts the entries of the folder.
        fs::remove_all(dir);
        // The name of a parameterised test holds a slash, as in
        // UndoAndRedoGiveTheSameFiles/MoveWall, so more than one folder level may have to be made.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A wall appended to the level group as the plan view makes it.
    Wall* dragWall(float x, float z, float w, float d) {
        // The group takes ownership and hands back a plain pointer to the node, which the tests
        // use to select or compare the wall later.
        auto* wall =
            static_cast<Wall*>(doc.level->levelGroup->append(std::make_unique<Wall>(x, z, w, d)));
        // The wall is already in the tree when the document is told. This call makes the append a
        // step of the history ("Create Wall"); without it there would be nothing to undo.
        doc.wallCreated(wall);
        return wall;
    }
    // Counts every child of the level group, so the floor and the start marker are in the number:
    // a new level gives 2.
    int childCount() const { return int(doc.level->levelGroup->children.size()); }

    fs::path dir;
    // Declared before the document, which is built on it: members are destroyed in reverse order,
    // so the host is still there while the document goes.
    FakeHost host;
    CLevelMapDoc doc{host};
};

TEST_F(DocumentTest, NewLevelSavedAtOnceIsTheDefaultLevel) {
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.title(), "Untitled");
    const fs::path path = dir / "new.xml";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Compared with a stored file, so a change to any default or to the way a node is written
    // shows up here and needs that file changed as well.
    EXPECT_EQ(readFile(path), readFile(kSource + "/tests/editor/data/new_level.xml"));
    // The marker is the level group's first child, the floor the second.
    auto& group = doc.level->levelGroup->children;
    // An assertion, not an expectation, because the next lines index the children.
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].get(), doc.snakeStart);
    EXPECT_EQ(group[1].get(), doc.level->floor);
    EXPECT_TRUE(doc.level->texturesNode->textures.empty());
}

// One document opens all the levels in turn, so anything left over from the level before would
// show as a difference in the next one.
TEST_F(DocumentTest, BundledLevelsSaveByteForByte) {
    std::vector<fs::path> levels;
    // The iterator does not go down into subfolders, so the campaign folder needs a loop of its
    // own.
    for (const auto& entry : fs::directory_iterator(kSource + "/Levels"))
        if (entry.path().extension() == ".xml") levels.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(kSource + "/Levels/campaign"))
        if (entry.path().extension() == ".xml") levels.push_back(entry.path());
    // Guards against a wrong folder or a lost set of levels: with an empty list the loop below
    // would pass without checking anything.
    ASSERT_GE(levels.size(), 8u);
    for (const fs::path& level : levels) {
        SCOPED_TRACE(level.string());
        ASSERT_TRUE(doc.OnOpenDocument(level));
        EXPECT_EQ(doc.pathName(), level.string());
        EXPECT_EQ(doc.title(), level.filename().string());
        // The text is compared before the file is, so a failure tells whether the writing of the
        // nodes or the saving to disk went wrong.
        EXPECT_EQ(doc.levelText(), readFile(level));
        ASSERT_TRUE(doc.OnSaveDocument(dir / "copy.xml"));
        EXPECT_EQ(readFile(dir / "copy.xml"), readFile(level));
    }
    EXPECT_TRUE(host.messages.empty());
}

// Many tests count on this layout. The floor is child 0 and alone on slot 1; walls 0 and 1
// (children 1 and 2) share slot 3; wall 2 (child 3) is alone on slot 2. Removing wall 2 therefore
// frees a slot in the middle, while removing wall 0 only lowers a count from 2 to 1. "Heigth" is
// the spelling the format uses.
const char* kThreeTextures = R"(<CSGGroup SaveLightState = "1" >
<GameSettingsNode
  NormalItemsNumber = "2" SnakeInitialPosX = "1.500000" SnakeInitialPosY = "0.000000" SnakeInitialPosZ = "-2.000000" SnakeInitialOrientationAngle = "90.000000" SnakeTurningAngle = "45.000000" SnakeInitialLength = "10.000000" SnakeInitialVelocity = "3.000000"
/>
<TexturesNode
  NumTextures = "3"
  1 = "../data/Textures/a.jpg"
  2 = "../data/Textures/b.jpg"
  3 = "../data/Textures/c.jpg"
/>
<LevelGroupNode SaveLightState = "1" >
<LevelFloor Width = "20" Heigth = "16" TextureID = "1" TexTX = "0.000000" TexTY = "0.000000" TexScaleX = "1.000000" TexScaleY = "1.000000" TexRotationAngleDeg = "0.000000" />
<Wall CenterX = "2.000000" CenterZ = "3.000000" Width = "2.000000" Depth = "1.000000" OrientationAngle = "0.000000" TextureID = "3" TexTX = "0.000000" TexTY = "0.000000" TexScaleX = "1.000000" TexScaleY = "1.000000" TexRotationAngleDeg = "0.000000" />
<Wall CenterX = "-4.000000" CenterZ = "3.000000" Width = "1.000000" Depth = "3.000000" OrientationAngle = "0.000000" TextureID = "3" TexTX = "0.000000" TexTY = "0.000000" TexScaleX = "1.000000" TexScaleY = "1.000000" TexRotationAngleDeg = "0.000000" />
<Wall CenterX = "5.000000" CenterZ = "-5.000000" Width = "1.000000" Depth = "1.000000" OrientationAngle = "0.000000" TextureID = "2" TexTX = "0.000000" TexTY = "0.000000" TexScaleX = "1.000000" TexScaleY = "1.000000" TexRotationAngleDeg = "0.000000" />
</LevelGroupNode>
</CSGGroup>
)";

TEST_F(DocumentTest, OpenedLevelHasItsSlotsCountedAndTheMarkerAtItsStart) {
    writeFile(dir / "three.xml", kThreeTextures);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "three.xml"));
    // The index in the table is the TextureID and the number is how many surfaces use it. Slot 0
    // is the fallback, which the file does not list and nothing here uses; slot 3 counts 2 for its
    // two walls.
    const std::vector<TextureEntry> expected = {{DocumentTextures::kFallbackName, 0},
                                                {"../data/Textures/a.jpg", 1},
                                                {"../data/Textures/b.jpg", 1},
                                                {"../data/Textures/c.jpg", 2}};
    EXPECT_EQ(doc.textures.textureTable, expected);
    EXPECT_TRUE(doc.level->texturesNode->textures.empty());
    ASSERT_NE(doc.snakeStart, nullptr);
    // The marker is not a node of the file. On opening it is added behind the children that were
    // read, so the floor and walls keep the indices they have in the file; in a new level it comes
    // first.
    EXPECT_EQ(doc.level->levelGroup->children.back().get(), doc.snakeStart);
    EXPECT_FLOAT_EQ(doc.snakeStart->x, 1.5f);
    EXPECT_FLOAT_EQ(doc.snakeStart->z, -2.0f);
    EXPECT_FLOAT_EQ(doc.snakeStart->heading, 90.0f);
    EXPECT_EQ(host.status(), CLevelMapDoc::kReadyStatus);  // nothing mended to tell
    EXPECT_FALSE(doc.IsModified());
}

// The first of two walls on slot 3 goes away with its own slot 2 freed in
// between: the freed slot is stored as an empty name and the remaining wall
// keeps TextureID 3 through a save and a reopening.
TEST_F(DocumentTest, FreedSlotIsSavedEmptySoLaterSlotsKeepTheirNumbers) {
    writeFile(dir / "three.xml", kThreeTextures);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "three.xml"));
    // Child 3 is the wall on b.jpg, the only user of slot 2, so deleting it takes the count of
    // that slot from 1 to 0.
    auto* wallOnB = static_cast<Wall*>(doc.level->levelGroup->children[3].get());
    doc.select(wallOnB);
    ASSERT_TRUE(doc.deleteSelection());
    // The entry is blanked and not erased. Erasing it would move c.jpg to index 2, and both walls
    // with TextureID 3 would point past the end of the table.
    EXPECT_EQ(doc.textures.textureTable[2], (TextureEntry{"", 0}));
    ASSERT_TRUE(doc.OnSaveDocument(dir / "saved.xml"));
    const std::string saved = readFile(dir / "saved.xml");
    // Both lines are looked for as one string, so the empty slot must be written, and directly
    // before slot 3.
    EXPECT_NE(saved.find("  2 = \"\"\n  3 = \"../data/Textures/c.jpg\""), std::string::npos);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "saved.xml"));
    // The two remaining walls come back as children 1 and 2, and both are counted on slot 3 again.
    auto* wall = static_cast<Wall*>(doc.level->levelGroup->children[1].get());
    EXPECT_EQ(wall->getTextureID(), 3);
    EXPECT_EQ(doc.textures.textureTable[3], (TextureEntry{"../data/Textures/c.jpg", 2}));
}

TEST_F(DocumentTest, FileThatDoesNotParseIsRefusedAndTheLevelStays) {
    ASSERT_TRUE(doc.OnNewDocument());
    // An unsaved change, so the test can tell a level that stayed from one that was reset to the
    // default or read again from disk.
    Wall* wall = dragWall(1, 1, 2, 2);
    const std::string before = doc.levelText();
    // The value of Width has no quotes. It stands on the third line of the text, which is the line
    // the message must name.
    writeFile(dir / "broken.xml", "<CSGGroup SaveLightState = \"1\" >\n<Wall\n  Width = 2 />\n");
    EXPECT_FALSE(doc.OnOpenDocument(dir / "broken.xml"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("broken.xml"), std::string::npos);
    EXPECT_NE(host.messages[0].find("at line 3"), std::string::npos) << host.messages[0];
    EXPECT_EQ(doc.levelText(), before);
    // The same node, not an equal one: a refused file must not even rebuild the tree, or pointers
    // held elsewhere would dangle.
    EXPECT_EQ(doc.level->levelGroup->children.back().get(), wall);
    EXPECT_TRUE(doc.IsModified());

    // A file that cannot be read is refused in the same way as one that does not parse, but the
    // message gives the reason of the system.
    EXPECT_FALSE(doc.OnOpenDocument(dir / "missing.xml"));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].find("missing.xml: No such file"), std::string::npos)
        << host.messages[1];
    EXPECT_EQ(doc.levelText(), before);
}

TEST_F(DocumentTest, MissingNodesAndSlotlessTexturesAreMendedAndSaid) {
    // With no texture list in the file, neither 7 nor -2 names a slot, so this covers an id above
    // the range and one below zero.
    writeFile(dir / "bare.xml",
              "<CSGGroup SaveLightState = \"1\" >\n<LevelGroupNode SaveLightState = \"1\" >\n"
              "<Wall CenterX = \"1\" CenterZ = \"1\" Width = \"1\" Depth = \"1\" TextureID = "
              "\"7\" />\n<Wall CenterX = \"3\" CenterZ = \"1\" Width = \"1\" Depth = \"1\" "
              "TextureID = \"-2\" />\n</LevelGroupNode>\n</CSGGroup>\n");
    ASSERT_TRUE(doc.OnOpenDocument(dir / "bare.xml"));
    ASSERT_NE(doc.level->floor, nullptr);
    ASSERT_NE(doc.level->gameSettings, nullptr);
    ASSERT_NE(doc.level->texturesNode, nullptr);
    // The added floor goes in front of the nodes that were read, so the two walls move to children
    // 1 and 2, where the loop below looks for them.
    EXPECT_EQ(doc.level->levelGroup->children[0].get(), doc.level->floor);
    EXPECT_EQ(doc.host().profileString("", "", "x"), "x");
    EXPECT_EQ(host.status(),
              "The file had no floor, texture list, game settings; added with defaults. 2 "
              "surfaces named no texture of the list; put on the fallback texture");
    EXPECT_EQ(doc.textures.textureTable[0].refCount, 3);  // floor and both walls
    for (size_t i = 1; i <= 2; ++i)
        EXPECT_EQ(static_cast<Wall*>(doc.level->levelGroup->children[i].get())->getTextureID(), 0);
}

// Writes that fail half way (a file size limit) and a folder that is not
// there: the message names the file and the reason, the old file is whole
// and no temporary file is left beside it.
TEST_F(DocumentTest, FailedSaveSaysWhyAndLeavesTheOldFileWhole) {
    ASSERT_TRUE(doc.OnNewDocument());
    const fs::path path = dir / "level.xml";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string old = readFile(path);
    // Twenty more walls make the new text longer than the saved one, so a limit of the old size is
    // reached in the middle of the writing.
    for (int i = 0; i < 20; ++i) dragWall(0.5f + 2 * i, 0.5f, 1, 1);

    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    // A full copy, because only the soft limit is lowered below. The hard limit stays, and a
    // process may raise its soft limit again up to that.
    const struct rlimit saved = limit;
    limit.rlim_cur = old.size();  // the new text is longer than the old
    // Going over the limit sends this signal, which ends the process by default. When it is
    // ignored, the write fails with "File too large" instead, and that is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = doc.OnSaveDocument(path);
    // Put back before any check runs, because the limit holds for the whole process and would also
    // cut short other files the test program writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Cannot save " + path.string() + ": File too large");
    // A failed save must not count as one, or the editor would let the unsaved walls go without
    // asking.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(readFile(path), old);
    // One entry, level.xml itself; a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    const fs::path nowhere = dir / "gone" / "level.xml";
    EXPECT_FALSE(doc.OnSaveDocument(nowhere));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1], "Cannot save " + nowhere.string() + ": No such file or directory");
}

// The document takes paths: Save As takes the new one (and the title), a
// save to another path (a copy) leaves the level's own.
TEST_F(DocumentTest, SaveAsTakesTheNewPathAndACopyDoesNot) {
    ASSERT_TRUE(doc.OnNewDocument());
    dragWall(0.5f, 0.5f, 1, 1);
    const fs::path first = dir / "first.xml";
    ASSERT_TRUE(doc.saveAs(first));
    EXPECT_EQ(doc.pathName(), first.string());
    EXPECT_EQ(doc.title(), "first.xml");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(readFile(first), doc.levelText());

    // A change after the first save, so the copy and first.xml differ and the checks can tell
    // which of the two was written.
    dragWall(4.5f, 0.5f, 1, 1);
    ASSERT_TRUE(doc.OnSaveDocument(dir / "copy.xml"));
    EXPECT_EQ(doc.pathName(), first.string());
    EXPECT_EQ(readFile(dir / "copy.xml"), doc.levelText());
    EXPECT_NE(readFile(first), doc.levelText());
    // The new path is taken only after the file is written, so a failed Save As leaves the level
    // with the path it had.
    EXPECT_FALSE(doc.saveAs(dir / "gone" / "level.xml"));
    EXPECT_EQ(doc.pathName(), first.string());
    // Each path was given by the caller, so the document had no reason to ask the host for one.
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(DocumentTest, ModifiedMarkFollowsTheHistory) {
    ASSERT_TRUE(doc.OnNewDocument());
    const fs::path path = dir / "l.xml";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    dragWall(0.5f, 0.5f, 1, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.history().undoName(), "Create Wall");
    doc.undo();
    EXPECT_FALSE(doc.IsModified());  // back where it was saved
    doc.redo();
    EXPECT_TRUE(doc.IsModified());
    // This save moves the clean point to the step with the wall. The same undo that cleared the
    // mark above now sets it.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    doc.undo();
    EXPECT_TRUE(doc.IsModified());  // the saved file has the wall
    EXPECT_GT(host.stateChanges, 0);
}

// What the status bar said of a step (an insertion and its place) goes
// when the step is undone or redone, and when another level comes.
TEST_F(DocumentTest, StatusNewsGoesWithUndoRedoNewAndOpen) {
    ASSERT_TRUE(doc.OnNewDocument());
    const fs::path path = dir / "l.xml";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The order matters: the loop below knows the redo case by its place, index 1.
    const std::function<void()> clears[] = {
        [&] { doc.undo(); },
        [&] { doc.redo(); },
        [&] { ASSERT_TRUE(doc.OnNewDocument()); },
        [&] { ASSERT_TRUE(doc.OnOpenDocument(path.string())); },
    };
    // Taken by reference, because the address of the element is compared and subtracted below; a
    // copy would have an address outside the array.
    for (const auto& clear : clears) {
        dragWall(0.5f, 0.5f, 1, 1);
        // There is nothing to redo until something was undone, so this case first takes the wall
        // away again.
        if (&clear == &clears[1]) doc.undo();
        // Set by hand after the wall is made, so only the step under test can have brought back
        // the ready text.
        host.setStatusText("Decoration inserted at (8, 2)");
        clear();
        // The difference of the addresses is the index of the case, printed when the check fails.
        EXPECT_EQ(host.status(), CLevelMapDoc::kReadyStatus) << &clear - clears;
    }
}

// A special item put in gets the time to be picked the bundled levels give
// theirs (6 to 10 seconds), not a moment.
TEST_F(DocumentTest, ANewSpecialItemWaitsLongEnoughToBeReached) {
    ASSERT_TRUE(doc.OnNewDocument());
    Item* item = doc.insertItem(2, 3);
    ASSERT_NE(item, nullptr);
    EXPECT_GE(item->timeToLive, 6);
    EXPECT_LE(item->timeToLive, 10);
    EXPECT_TRUE(item->isSpecial());
}

// Every change of the level, undone and redone: the file written after undo
// is the file written before it, and after redo the file written after it.
struct CommandCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    // Must change the level's text and be exactly one step of the history, because the test takes
    // it back with a single undo.
    std::function<void(CLevelMapDoc&)> act;
    std::function<void(CLevelMapDoc&)> setup = nullptr;  // done and saved before the action
};

// Takes the document, host and scratch folder from the fixture. Each case gets a new fixture, so
// no case sees the edits of another.
class CommandTest : public DocumentTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, UndoAndRedoGiveTheSameFiles) {
    writeFile(dir / "three.xml", kThreeTextures);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "three.xml"));
    // Something done and saved before, so the history has a step below.
    dragWall(8.5f, 6.5f, 1, 1);
    if (GetParam().setup) GetParam().setup(doc);
    // Saving here puts the clean point right below the action, so undo must clear the modified
    // mark and redo must set it.
    ASSERT_TRUE(doc.OnSaveDocument(dir / "three.xml"));
    const std::string before = doc.levelText();
    // The table is compared as well as the text, because the use counts are not written to the
    // file and a wrong count would only show later, when a slot is freed too early or never.
    const auto tableBefore = doc.textures.textureTable;
    GetParam().act(doc);
    const std::string after = doc.levelText();
    // An action without effect would make all the comparisons below pass without testing anything.
    ASSERT_NE(after, before) << "the action changed nothing";
    const auto tableAfter = doc.textures.textureTable;
    EXPECT_TRUE(doc.IsModified());
    // The second round shows that a redone step can be undone again, so pointers and slots held by
    // the command survive a full cycle.
    for (int round = 0; round < 2; ++round) {
        doc.undo();
        EXPECT_EQ(doc.levelText(), before);
        EXPECT_EQ(doc.textures.textureTable, tableBefore);
        EXPECT_FALSE(doc.IsModified());
        doc.redo();
        EXPECT_EQ(doc.levelText(), after);
        EXPECT_EQ(doc.textures.textureTable, tableAfter);
        EXPECT_TRUE(doc.IsModified());
    }
}

// Counts from 0 in child order and skips the floor, the marker and items: n goes down only when
// the child is a wall, because && stops before it otherwise. With the three texture level, 2 gives
// the wall on b.jpg. Returns null when there are too few walls.
Wall* nthWall(CLevelMapDoc& doc, int n) {
    for (auto& child : doc.level->levelGroup->children)
        if (child->getType() == NODE_WALL && n-- == 0) return static_cast<Wall*>(child.get());
    return nullptr;
}

// The cases are built before any document exists, so their functions capture nothing and look up
// their nodes in the document they are given. The optional third member runs before the save and
// prepares what the action needs.
INSTANTIATE_TEST_SUITE_P(
    EveryEdit, CommandTest,
    ::testing::Values(
        CommandCase{"CreateWall",
                    [](CLevelMapDoc& d) {
                        // As in a drag in the plan view, the node is in the tree first and the
                        // document is told afterwards.
                        d.wallCreated(static_cast<Wall*>(
                            d.level->levelGroup->append(std::make_unique<Wall>(0, 0, 3, 1))));
                    }},
        CommandCase{"MoveWall",
                    [](CLevelMapDoc& d) {
                        // The node is moved directly, as during a drag, and the document then gets
                        // the old place. That is all it has to go back to, so x and z must be read
                        // before the change.
                        Wall* w = nthWall(d, 0);
                        const float x = w->x, z = w->z;
                        w->x += 3;
                        w->z -= 1;
                        d.nodeMoved(w, x, z);
                    }},
        CommandCase{"MoveMarker",
                    [](CLevelMapDoc& d) {
                        // The marker is no node of the file, but its place is written as the start
                        // position in the settings, so moving it changes the text too.
                        const float x = d.snakeStart->x, z = d.snakeStart->z;
                        d.snakeStart->x = 7;
                        d.nodeMoved(d.snakeStart, x, z);
                    }},
        CommandCase{"InsertItem", [](CLevelMapDoc& d) { d.insertItem(2.5f, -1.5f); }},
        CommandCase{"DeleteWallFreeingItsSlot",
                    [](CLevelMapDoc& d) {
                        // Wall 2 is the only user of slot 2: undo has to bring back both the node
                        // and the name of the picture.
                        d.select(nthWall(d, 2));
                        d.deleteSelection();
                    }},
        CommandCase{"DeleteWallSharingItsSlot",
                    [](CLevelMapDoc& d) {
                        // Wall 1 still uses slot 3, so here the name stays and only the count
                        // changes.
                        d.select(nthWall(d, 0));
                        d.deleteSelection();
                    }},
        CommandCase{"DeleteItem",
                    [](CLevelMapDoc& d) {
                        // The setup inserted the item last, behind the marker and the walls, so it
                        // is the last child.
                        d.select(
                            static_cast<PlacedNode*>(d.level->levelGroup->children.back().get()));
                        d.deleteSelection();
                    },
                    [](CLevelMapDoc& d) { d.insertItem(1.5f, 1.5f); }},
        CommandCase{
            "NewTextureOnTheFloor",
            [](CLevelMapDoc& d) { d.assignTexture(d.level->floor, "../data/Textures/new.jpg"); }},
        CommandCase{
            "SharedTextureOnAWall",
            [](CLevelMapDoc& d) { d.assignTexture(nthWall(d, 2), "../data/Textures/a.jpg"); }},
        CommandCase{
            "TextureReusingAFreedSlot",
            [](CLevelMapDoc& d) { d.assignTexture(nthWall(d, 0), "../data/Textures/n.jpg"); },
            [](CLevelMapDoc& d) {
                d.assignTexture(nthWall(d, 2), "../data/Textures/a.jpg");  // frees slot 2
            }},
        CommandCase{"SkyBoxOn", [](CLevelMapDoc& d) { d.setCubeMapEnabled(true); }},
        CommandCase{"SkyBoxOff", [](CLevelMapDoc& d) { d.setCubeMapEnabled(false); },
                    [](CLevelMapDoc& d) { d.setCubeMapEnabled(true); }},
        CommandCase{
            "SkyBoxImage",
            [](CLevelMapDoc& d) { d.setCubeMapBaseName("../data/CubeMaps/Sunset/sunset.jpg"); },
            [](CLevelMapDoc& d) { d.setCubeMapEnabled(true); }},
        CommandCase{"ItemType",
                    [](CLevelMapDoc& d) {
                        // The cast holds because the setup has just put an item at the end of the
                        // group.
                        auto* item = static_cast<Item*>(d.level->levelGroup->children.back().get());
                        d.changeItemTypes({item}, ITEM_DECREASE_LENGTH);
                    },
                    [](CLevelMapDoc& d) { d.insertItem(1.5f, 1.5f); }},
        CommandCase{"MoveSeveral",
                    [](CLevelMapDoc& d) {
                        // Walls and the marker together: one undo must put back nodes whose places
                        // are written in different parts of the file.
                        d.setSelection({nthWall(d, 0), nthWall(d, 2), d.snakeStart});
                        d.moveSelection(2, -1);
                    }},
        CommandCase{"DeleteSeveral",
                    [](CLevelMapDoc& d) {
                        // Walls 0 and 1 are the file's two users of slot 3 and wall 2 its one user
                        // of slot 2, so one step gives back uses on two slots and undo must return
                        // them all.
                        d.setSelection({nthWall(d, 0), nthWall(d, 1), nthWall(d, 2)});
                        d.deleteSelection();
                    }},
        CommandCase{"DuplicateSeveral",
                    [](CLevelMapDoc& d) {
                        // Selected against the order in the tree, so the result must not depend on
                        // the two orders being the same.
                        d.setSelection({nthWall(d, 2), nthWall(d, 0)});
                        d.duplicateSelection(1);
                    }},
        CommandCase{"RotateSeveral",
                    [](CLevelMapDoc& d) {
                        d.setSelection({nthWall(d, 1), nthWall(d, 2), d.snakeStart});
                        d.rotateSelection(1, 0);
                    }},
        CommandCase{"PasteSeveral",
                    [](CLevelMapDoc& d) {
                        d.setSelection({nthWall(d, 0), nthWall(d, 2)});
                        // The text of the selection goes straight back in, as copy and paste do,
                        // so the walls are written and read once on the way.
                        d.paste(d.selectionText(), std::make_pair(-3.0f, -4.0f), 1);
                    }},
        CommandCase{"ResizeWall",
                    [](CLevelMapDoc& d) {
                        Wall* w = nthWall(d, 1);
                        // Taken before the fields change, since the wall is edited in place and
                        // undo needs the size as well as the position.
                        const NodePlacement before = NodePlacement::of(*w);
                        w->width = 5;
                        // Keeps the left edge where it was. The wall has its centre at -4 and
                        // width 1, so it starts at -4.5; with the centre at -2 and width 5 it
                        // starts at -2 - 2.5 = -4.5 again, as when the right edge is dragged.
                        w->x += 2;
                        d.wallResized(w, before);
                    }},
        CommandCase{"TextureOnSeveral",
                    [](CLevelMapDoc& d) {
                        // Takes the file's only users away from slots 1 and 2, while wall 1 keeps
                        // slot 3 in use, and puts three surfaces on one new picture in a single
                        // step.
                        d.assignTexture({nthWall(d, 0), nthWall(d, 2), d.level->floor},
                                        "../data/Textures/new.jpg");
                    }},
        CommandCase{"FieldChange",
                    [](CLevelMapDoc& d) {
                        LevelFloor* f = d.level->floor;
                        // Copied into the undo function by value, because this local is gone by
                        // the time undo runs.
                        const int old = f->Width;
                        d.change(
                            "Level Properties", [f] { f->Width = 33; },
                            [f, old] { f->Width = old; });
                    }}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(DocumentPaths, ChosenFilesUnderTheGameFolderAreStoredRelative) {
    const fs::path game = fs::temp_directory_path() / ("cq_game_" + std::to_string(getpid()));
    // Only the folders are made; the picture files named in the cases do not exist, so the paths
    // must be worked out without them.
    fs::create_directories(game / "bin");
    fs::create_directories(game / "data" / "Textures");
    // Stored paths are relative to this working folder, while the game folder is its parent. That
    // is why most of the results begin with "../".
    const std::string work = (game / "bin").string();
    struct Case {
        std::string chosen, stored;
    };
    // In order: a file in the game folder, one reached through "..", one in the working folder
    // itself, one far outside, one in a folder whose name merely begins like the game folder's,
    // and one already relative. The fifth would be taken for inside if the paths were compared as
    // plain text.
    const Case cases[] = {
        {(game / "data/Textures/stone.jpg").string(), "../data/Textures/stone.jpg"},
        {(game / "bin/../data/Textures/x.tga").string(), "../data/Textures/x.tga"},
        {(game / "bin/local.jpg").string(), "local.jpg"},
        {"/usr/share/pictures/sky.jpg", "/usr/share/pictures/sky.jpg"},
        {game.string() + "_other/data/a.jpg", game.string() + "_other/data/a.jpg"},
        {"../data/Textures/already.jpg", "../data/Textures/already.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLevelMapDoc::storedPath(c.chosen, work), c.stored) << c.chosen;
    fs::remove_all(game);

    EXPECT_EQ(CLevelMapDoc::folderOf("/home/me/Levels/a.xml"), "/home/me/Levels");
    // A bare file name has no folder part, and the result is empty rather than ".".
    EXPECT_EQ(CLevelMapDoc::folderOf("a.xml"), "");
}

// Records what the document tells its subscribers, in order.
struct Recorder {
    std::vector<std::string> events;
    // The callbacks hold the recorder's address. They are dropped together with it, so none can be
    // called on a recorder that is gone.
    std::vector<Notifier<>::Subscription> subscriptions;
    // Kept apart from the others because this notifier passes the node and so has another type.
    Notifier<const CSGNode*>::Subscription removed;
    explicit Recorder(CLevelMapDoc& doc) {
        removed = doc.nodeWillBeRemoved.subscribe([this](const CSGNode* node) {
            // The node is told of before it goes, so it is still whole and the cast may look at
            // its type.
            events.push_back(dynamic_cast<const Wall*>(node) ? "removed wall" : "removed other");
        });
        const std::pair<Notifier<>*, const char*> named[] = {
            {&doc.gesturesMustEnd, "end"},       {&doc.levelWillBeReplaced, "replacing"},
            {&doc.levelWasReplaced, "replaced"}, {&doc.selectionDidChange, "selection"},
            {&doc.nodesWereAdded, "added"},
        };
        for (const auto& [notifier, name] : named)
            subscriptions.push_back(
                notifier->subscribe([this, name = std::string(name)] { events.push_back(name); }));
    }
};

TEST_F(DocumentTest, SubscribersHearOfGesturesSelectionNodesAndLevels) {
    ASSERT_TRUE(doc.OnNewDocument());
    // Made after the new level, whose events would otherwise stand first. It is on the heap so the
    // test can end it before the document.
    auto recorder = std::make_unique<Recorder>(doc);
    // Refers into the recorder, so it must not be used after the reset below.
    std::vector<std::string>& r = recorder->events;
    Wall* wall = dragWall(0.5f, 0.5f, 1, 1);
    EXPECT_EQ(r, (std::vector<std::string>{"added"}));
    r.clear();
    doc.select(wall);
    doc.select(wall);  // no change, no word
    EXPECT_TRUE(doc.deleteSelection());
    EXPECT_TRUE(doc.selection().empty());
    // The wall leaves the selection as it leaves the tree.
    EXPECT_EQ(r, (std::vector<std::string>{"selection", "end", "selection", "removed wall"}));
    r.clear();
    doc.undo();  // the wall is back
    doc.undo();  // and its creation undone
    // Both undos end the running gestures before they touch the tree. Bringing the wall back does
    // not select it again, so no "selection" is heard.
    EXPECT_EQ(r, (std::vector<std::string>{"end", "added", "end", "removed wall"}));
    r.clear();
    writeFile(dir / "three.xml", kThreeTextures);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "three.xml"));
    // Gestures are ended before the old level is announced as going, while the nodes they may hold
    // still exist. The selection was empty, so nothing is said of it.
    EXPECT_EQ(r, (std::vector<std::string>{"end", "end", "replacing", "replaced"}));
    // Subscriptions end with their holder; the document goes on.
    recorder.reset();
    // Nobody is left in the list, so the new level below is announced without calling into the
    // destroyed recorder.
    EXPECT_EQ(doc.gesturesMustEnd.subscribers(), 0u);
    ASSERT_TRUE(doc.OnNewDocument());
}

// Saving and checking read the level as it will be written without changing
// the document: the settings node keeps what the file had (the marker holds
// the start) and the texture list stays empty (the table holds the names).
TEST_F(DocumentTest, SavingAndCheckingLeaveTheDocumentAsItIs) {
    writeFile(dir / "three.xml", kThreeTextures);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "three.xml"));
    // The marker is changed directly and not through a command, so the new place is in the marker
    // alone and the checks below show where each reader takes it from.
    doc.snakeStart->x = 40;  // outside the 20 x 16 floor
    doc.snakeStart->heading = 180;
    const std::vector<Finding> findings = doc.checkLevel();
    const std::string text = doc.levelText();
    ASSERT_TRUE(doc.OnSaveDocument(dir / "saved.xml"));
    EXPECT_FLOAT_EQ(doc.level->gameSettings->snakeInitialPosX, 1.5f);
    EXPECT_FLOAT_EQ(doc.level->gameSettings->snakeInitialOrientationAngle, 90);
    EXPECT_TRUE(doc.level->texturesNode->textures.empty());
    EXPECT_NE(text.find("SnakeInitialPosX = \"40.000000\""), std::string::npos);
    EXPECT_NE(text.find("SnakeInitialOrientationAngle = \"180.000000\""), std::string::npos);
    EXPECT_NE(text.find("  3 = \"../data/Textures/c.jpg\""), std::string::npos);
    EXPECT_EQ(readFile(dir / "saved.xml"), text);
    // The check saw the start where the marker is; its finding names the marker.
    const Finding* outside = nullptr;
    // Points into the findings, which live to the end of the test. The finding is known by its
    // wording, so a change of the message must be made here too.
    for (const Finding& f : findings)
        if (f.message.find("outside the floor") != std::string::npos) outside = &f;
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->node, doc.snakeStart);
}

// A file that keeps its settings and texture list inside a group has them
// moved among the root's children, where the editor writes them from, and
// says so.
TEST_F(DocumentTest, SettingsFoundDeeperAreMovedToTheTop) {
    writeFile(dir / "nested.xml",
              "<CSGGroup SaveLightState = \"1\" >\n<CSGGroup SaveLightState = \"1\" >\n"
              "<GameSettingsNode NormalItemsNumber = \"3\" SnakeInitialPosX = \"2\" />\n"
              "<TexturesNode NumTextures = \"1\" 1 = \"a.jpg\" />\n</CSGGroup>\n"
              "<LevelGroupNode SaveLightState = \"1\" >\n<LevelFloor Width = \"20\" Heigth = "
              "\"16\" TextureID = \"1\" />\n</LevelGroupNode>\n</CSGGroup>\n");
    ASSERT_TRUE(doc.OnOpenDocument(dir / "nested.xml"));
    // The settings come first and the texture list second, as in the files the editor writes.
    EXPECT_EQ(doc.level->rootGroup.getChild(0), doc.level->gameSettings);
    EXPECT_EQ(doc.level->rootGroup.getChild(1), doc.level->texturesNode);
    EXPECT_NE(host.status().find("moved to the top"), std::string::npos) << host.status();
    const std::string text = doc.levelText();
    // The values come from the nested node and not from defaults. The 2 of the file is written
    // back with six decimals.
    EXPECT_NE(text.find("NormalItemsNumber = \"3\" SnakeInitialPosX = \"2.000000\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  1 = \"a.jpg\""), std::string::npos) << text;
    // Read once more with a separate reader, so the written text is also shown to be a level that
    // parses.
    LevelReader again;
    ASSERT_TRUE(again.loadText(text));
    EXPECT_EQ(again.gameSettings->normalItemsNumber, 3);
}

TEST_F(DocumentTest, FloorAndMarkerCannotBeDeleted) {
    ASSERT_TRUE(doc.OnNewDocument());
    const std::string before = doc.levelText();
    // Both are cast to the shared base, because the elements of a braced list must have one type.
    for (PlacedNode* node :
         {static_cast<PlacedNode*>(doc.level->floor), static_cast<PlacedNode*>(doc.snakeStart)}) {
        doc.select(node);
        EXPECT_FALSE(doc.deleteSelection());
        // A refused delete leaves the node selected and makes no step in the history, so the level
        // does not become modified either.
        EXPECT_EQ(doc.selectedNode(), node);
    }
    EXPECT_EQ(childCount(), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.levelText(), before);
}

// Deleting a wall frees its slot; undo names the slot again and tells that
// the textures changed, so the preview loads the picture and binds the wall.
TEST_F(DocumentTest, UndoOfADeleteGivesTheSlotItsPictureAgain) {
    writeFile(dir / "three.xml", kThreeTextures);
    ASSERT_TRUE(doc.OnOpenDocument(dir / "three.xml"));
    // Counts the notices: one for the delete, which freed the slot, and a second for the undo.
    int told = 0;
    auto subscription = doc.texturesDidChange.subscribe([&] { ++told; });
    Wall* wall = nthWall(doc, 2);
    doc.select(wall);
    ASSERT_TRUE(doc.deleteSelection());
    EXPECT_EQ(doc.textures.textureTable[2], (TextureEntry{"", 0}));
    EXPECT_EQ(told, 1);
    doc.undo();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(doc.textures.textureTable[2], (TextureEntry{"../data/Textures/b.jpg", 1}));
    // The pointer was taken before the delete and is still good: undo puts the same node back, not
    // a copy, so it can be used by older steps and by the views.
    EXPECT_EQ(wall->getTextureID(), 2);
}

TEST_F(DocumentTest, AThousandAndFirstPictureIsRefusedWithAMessage) {
    ASSERT_TRUE(doc.OnNewDocument());
    // Starts at 1 because slot 0 is the fallback. Each entry has a use count of 1, so no slot is
    // free to be taken over and the table is full.
    for (int i = 1; i < DocumentTextures::kMaxSlots; ++i)
        doc.textures.textureTable.push_back({"t" + std::to_string(i) + ".jpg", 1});
    const std::string before = doc.levelText();
    EXPECT_FALSE(doc.assignTexture(doc.level->floor, "one_more.jpg"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("one_more.jpg"), std::string::npos);
    EXPECT_EQ(doc.levelText(), before);
    // The refusal comes before any step is recorded. The entries above went straight into the
    // table, so the history is still empty.
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_TRUE(doc.assignTexture(doc.level->floor, "t7.jpg"));  // shared: still possible
}

// A subscriber may leave while it is told, take others with it, and outlive
// the notifier.
TEST(DocumentNotifier, SubscribersComeAndGoSafely) {
    // On the heap, so that it can be destroyed below while a subscription to it is still held.
    auto notifier = std::make_unique<Notifier<int>>();
    std::vector<std::string> heard;
    Notifier<int>::Subscription a, b, c;
    // The callback ends its own subscription while it runs, so the notifier must allow its list to
    // change in the middle of a round.
    a = notifier->subscribe([&](int v) {
        heard.push_back("a" + std::to_string(v));
        a.reset();  // once only
        b.reset();  // and b is not told at all
    });
    b = notifier->subscribe([&](int v) { heard.push_back("b" + std::to_string(v)); });
    c = notifier->subscribe([&](int v) { heard.push_back("c" + std::to_string(v)); });
    notifier->notify(1);
    notifier->notify(2);
    // In the first round a is heard, drops itself and b, and c still gets its turn: a1, c1. In the
    // second only c is left: c2.
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "c1", "c2"}));
    EXPECT_EQ(notifier->subscribers(), 1u);
    notifier.reset();
    // A subscription must notice that its notifier is gone and not reach into it when it ends.
    c.reset();  // after its notifier went
    Notifier<int>::Subscription moved = std::move(c);
}

TEST(DocumentClock, AnimationTimeRunsOnlyWhileAnimating) {
    FakeHost host;
    CLevelMapDoc doc(host);
    // The first tick only gives the clock a time to count from. The half second to the next one is
    // not added either, since nothing is animating.
    doc.idleTick(10.0);
    doc.idleTick(10.5);
    EXPECT_EQ(doc.animTime, 0.0f);
    doc.animate = true;
    doc.idleTick(10.75);  // continues from the last tick, no jump
    EXPECT_FLOAT_EQ(doc.animTime, 0.25f);
    doc.animate = false;
    // Ticks while paused still move the last time on. Without that, the tick at 12.5 would add
    // 1.75 seconds since 10.75 and give 2.0; counted from 12.0 it adds 0.5 to 0.25 and gives 0.75.
    doc.idleTick(12.0);
    doc.animate = true;
    doc.idleTick(12.5);
    EXPECT_FLOAT_EQ(doc.animTime, 0.75f);
}

}  // namespace
