/*
 * Builds throwaway game folders, level text and tiny media files, so that tests can run a real
 * Game without touching the user's files. A LevelFixture is turned into text, written into the
 * ScratchTree, and loaded from there by the Game. SetUp makes the tree first, because the Game is
 * constructed with its folders. What the Game reads while it is constructed has to be in the tree
 * before makeGame().
 */
#include "GameTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeNode.h"
#include "TextureTable.h"

// mkdtemp fills in the X's in place, so the pattern has to be a writable array. mkdir makes one
// level at a time, so each parent stands before its children in the list. `folders` is declared
// before root_, so it is set here in the body, once root_ is known.
ScratchTree::ScratchTree() {
    char pattern[] = "/tmp/coilquest-game-XXXXXX";
    root_ = mkdtemp(pattern);
    for (const char* dir : {"/bin", "/Levels", "/data", "/data/Textures", "/data/Textures/Special",
                            "/data/Spheremaps"})
        mkdir((root_ + dir).c_str(), 0755);
    folders = GameFolders::sourceTree(root_);
}

ScratchTree::~ScratchTree() {
    std::error_code ignored;
    // The overload with an error code reports a failure instead of throwing; an exception leaving
    // a destructor would end the whole test program.
    std::filesystem::remove_all(root_, ignored);
}

// Missing parent folders are made on the way, and an existing file is replaced. Binary mode keeps
// zero bytes and line ends as given, which the image, sound and score files need.
void ScratchTree::write(const std::string& file, const std::string& bytes) const {
    const std::filesystem::path at = path(file);
    std::filesystem::create_directories(at.parent_path());
    std::ofstream out(at, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string; use exists() to tell it from an empty
// file.
std::string ScratchTree::read(const std::string& file) const {
    std::ifstream in(path(file), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// True for a directory as well as for a file.
bool ScratchTree::exists(const std::string& file) const {
    struct stat st;
    return stat(path(file).c_str(), &st) == 0;
}

std::set<std::string> ScratchTree::files() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        if (!entry.is_directory()) found.insert(entry.path().lexically_relative(root_).string());
    return found;
}

// Returns the fixture itself so that calls can be chained. For example, wall(0, -4, 12, 1) adds an
// element with CenterZ = "-4.000000" and Width = "12.000000". Elements keep the order of the
// calls.
LevelFixture& LevelFixture::wall(float x, float z, float w, float d, float angle, int textureID) {
    char text[512];
    std::snprintf(
        text, sizeof text,
        "<Wall CenterX = \"%f\" CenterZ = \"%f\" Width = \"%f\" Depth = \"%f\" "
        "OrientationAngle = \"%f\" TextureID = \"%i\" TexScaleX = \"1\" TexScaleY = \"1\" />\n",
        x, z, w, d, angle, textureID);
    fieldElements.push_back(text);
    return *this;
}

LevelFixture& LevelFixture::item(int type, float x, float z, float respawn, float ttl,
                                 float amount) {
    char text[512];
    std::snprintf(
        text, sizeof text,
        "<Item ItemTypeID = \"%i\" PosX = \"%f\" PosY = \"0\" PosZ = \"%f\" RespawnTime = "
        "\"%f\" TTLBeforePicked = \"%f\" Amount = \"%f\" />\n",
        type, x, z, respawn, ttl, amount);
    fieldElements.push_back(text);
    return *this;
}

std::string LevelFixture::text() const {
    char buffer[1024];
    std::string s = "<CSGGroup SaveLightState = \"1\" >\n";
    std::snprintf(
        buffer, sizeof buffer,
        "<GameSettingsNode NormalItemsNumber = \"%i\" SnakeInitialPosX = \"%f\" "
        "SnakeInitialPosY = \"0\" SnakeInitialPosZ = \"%f\" SnakeInitialOrientationAngle = "
        "\"%f\" SnakeTurningAngle = \"%f\" SnakeInitialLength = \"%f\" "
        "SnakeInitialVelocity = \"%f\" />\n",
        normalItems, startX, startZ, heading, turningAngle, length, velocity);
    s += buffer;
    s += "<TexturesNode NumTextures = \"" + std::to_string(textures.size()) + "\"\n";
    for (size_t i = 0; i < textures.size(); ++i)
        s += "  " + std::to_string(i + 1) + " = \"" + textures[i] + "\"\n";
    // Texture attributes are numbered from 1: two textures give NumTextures = "2" and then the
    // attributes 1 and 2.
    s += "/>\n<LevelGroupNode SaveLightState = \"1\" >\n";
    std::snprintf(buffer, sizeof buffer,
                  "<LevelFloor Width = \"%i\" Heigth = \"%i\" TextureID = \"%i\" TexScaleX = \"1\" "
                  "TexScaleY = \"1\" />\n",
                  width, heigth, floorTexture);
    s += buffer;
    for (const std::string& e : fieldElements) s += e;
    s += "</LevelGroupNode>\n</CSGGroup>\n";
    return s;
}

// An 18-byte header is followed by four pixels of three bytes, 30 bytes in all. Width and height
// are 2, at 24 bits a pixel, and TGA stores each pixel as blue, green, red.
std::string tgaImage(unsigned char r, unsigned char g, unsigned char b) {
    std::string s(18, '\0');
    s[2] = 2;  // uncompressed true colour
    s[12] = 2;
    s[14] = 2;
    s[16] = 24;
    for (int i = 0; i < 4; ++i)
        s += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    return s;
}

std::string wavSound() {
    const int samples = 64;
    // Little-endian bytes whatever the host's order. The braces build the string from single
    // characters, so zero bytes stay in it.
    auto le32 = [](int v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto le16 = [](int v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus 64 samples give 100,
    // in a file of 108 bytes.
    std::string s = "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(11025) + le32(11025) + le16(1) + le16(8) + "data" + le32(samples);
    // 8-bit WAV samples are unsigned, so silence is the midpoint 128, not 0.
    s += std::string(samples, static_cast<char>(128));
    return s;
}

void GameTest::SetUp() {
    tree = std::make_unique<ScratchTree>();
    tree->write(TextureTable::kFallbackFile, tgaImage(255, 0, 255));
    tree->write(TextureTable::kItemSphereMapFile, tgaImage(0, 255, 255));
}

void GameTest::TearDown() {
    // The game goes first, while the folders it was given still exist.
    game.reset();
    tree.reset();
}

Game& GameTest::makeGame() {
    // The new game is complete before the old one is destroyed. Both use the same `sound`, so a
    // test that counts cues clears it first.
    game = std::make_unique<Game>(sound, tree->folders);
    game->playerName = "ABC";
    return *game;
}

void GameTest::startTraining(const LevelFixture& fixture) {
    tree->write("../Levels/training.xml", fixture.text());
    // A game the test has already made and set up is kept. A failed ASSERT below leaves only this
    // function, and the calling test goes on.
    if (!game) makeGame();
    ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/training.xml").c_str()));
    ASSERT_TRUE(game->startGame(false));
}

void GameTest::writeCampaign(const std::vector<std::pair<LevelFixture, int>>& levels) {
    std::vector<CampaignEntry> records;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string name = "../Levels/stage" + std::to_string(i + 1) + ".dat";
        tree->write(name, encryptLevel(levels[i].first.text(), campaignPassphrase()));
        records.push_back({name, levels[i].second});
    }
    tree->write(tree->folders.campaignList(), encodeCampaignList(records));
    makeGame();
}

std::vector<GameEventType> GameTest::eventTypes() {
    std::vector<GameEventType> types;
    // Takes the events out of the game, so their values cannot be read afterwards.
    for (const GameEvent& e : events()) types.push_back(e.type);
    return types;
}

// Needs a game with a loaded level.
CSGGroup& GameTest::field() {
    return *game->levelReader->levelGroup;
}

// The pointers are borrowed from the level's child list, which keeps ownership; do not hold them
// past a change to that list or a new load.
std::vector<Item*> GameTest::normalItems() {
    std::vector<Item*> items;
    for (const auto& child : field().children)
        if (auto* item = dynamic_cast<Item*>(child.get()); item && item->itemType == ITEM_NORMAL)
            items.push_back(item);
    return items;
}
