// Campaign list, campaign and training level loading and the level's snake
// and items (the rules' side; GameScene::prepare makes the GL side).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ForEachNode.h"
#include "Game.h"
#include "GameRandom.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeNode.h"
#include "Wall.h"

namespace {
// The text has no newline at its end, so a line-buffered stdout could hold it back; the flush
// brings it out at once.
void printLevelUnreadable(const char* path) {
    std::printf("Il file della scena '%s' non e' stato trovato, l'applicazione verra' chiusa",
                path);
    std::fflush(stdout);
}

}  // namespace

// A missing or unreadable list gives no campaign.
void Game::loadCampaignList() {
    campaignList = readCampaignList(folders.campaignList()).entries;
}

// An index outside the list returns false without an event; the two later failures each report
// their own. The goal is set before the file is opened, so it stays changed even when the load
// then fails.
bool Game::loadCampaignLevel(int index) {
    if (index < 0 || index >= static_cast<int>(campaignList.size())) return false;
    const CampaignEntry entry = campaignList[index];
    goal = entry.goal;
    const std::string& file = entry.fileName;
    // The level is decrypted into memory and read from there: no plain copy
    // is ever written. The record names the file from the game's bin/.
    std::string plain, error;
    // Decryption comes before readLevel, which unloads the current level first: a file that does
    // not decrypt leaves the loaded level in place, one that decrypts but cannot be read leaves
    // none.
    if (!decryptLevelFile(folders.inLevel(file), campaignPassphrase(), plain, error)) {
        std::printf("ERROR: Level file %s seems to be corrupted!\n", file.c_str());
        std::fflush(stdout);
        report(GameEventType::CampaignLevelUnreadable);
        return false;
    }
    if (!readLevel(file.c_str(), &plain)) {
        printLevelUnreadable(file.c_str());
        report(GameEventType::LevelUnreadable);
        return false;
    }
    // Indexes start at 0 and the shown numbers at 1: in a list of five, index 0 announces "Level
    // 1" and index 4 the final level.
    if (index + 1 == static_cast<int>(campaignList.size())) {
        message = "FINAL LEVEL - Press [SPACE] to start!";
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "Level %d - Press [SPACE] to start!", index + 1);
        message = text;
    }
    return true;
}

bool Game::loadLevelFile(const char* path) {
    if (readLevel(path)) return true;
    printLevelUnreadable(path);
    report(GameEventType::LevelUnreadable);
    return false;
}

// With `text` given the level is read from memory and `path` only names it in messages. On false
// no level is loaded and `snake` is null, as the old level is gone before the new one is tried.
bool Game::readLevel(const char* path, const std::string* text) {
    unloadLevel();
    // Counted here as well as in unloadLevel, which leaves the serial alone when nothing was
    // loaded. Replacing a level therefore adds two; GameScene::prepare only asks whether the
    // number differs.
    levelSerial_ += 1;
    levelReader = std::make_unique<LevelReader>();
    const LevelLoadResult loaded = text ? levelReader->loadText(*text) : levelReader->load(path);
    if (!quiet) printDiagnostics(loaded.diagnostics);
    if (!loaded) {
        levelReader.reset();
        return false;
    }
    LevelReader& reader = *levelReader;
    if (!reader.levelGroup) {
        // A level without a playing field still needs one for the snake.
        reader.rootGroup.append(std::make_unique<LevelGroupNode>());
        // rootGroup owns the new node; levelGroup only points at it.
        reader.levelGroup = static_cast<LevelGroupNode*>(reader.rootGroup.children.back().get());
    }
    if (!reader.gameSettings) {
        reader.rootGroup.append(std::make_unique<GameSettingsNode>());
        reader.gameSettings =
            static_cast<GameSettingsNode*>(reader.rootGroup.children.back().get());
    }

    // Textures and display lists: GameScene::prepare.
    hideSpecialItems(reader.rootGroup);

    // Needs the field and the settings ensured above, since resetSnake returns without making a
    // snake when either is missing and the next line dereferences it. It also comes before the
    // items, so that their placement sees the snake as an obstacle.
    resetSnake();
    const Snake& s = *snakeBody();
    // Head, tail and the circumference of a circle of the snake's radius: lengths 1 and 1 with
    // radius 0.5 give about 5.14.
    minimumLength = s.headLength() + s.tailLength() + 2 * static_cast<float>(M_PI) * s.radius;

    // All the placements of a load share one budget: a crowded field loads
    // at once, its last items where their last draw put them.
    long work = kPlacementWork;
    int crowded = 0;
    // Each item joins the field after its own placement, so the next ones avoid it. Once the
    // shared budget is used up an item still gets one draw, and it is added even if that draw
    // found no free place.
    for (int i = 0; i < reader.gameSettings->normalItemsNumber; ++i) {
        auto item = std::make_unique<Item>();
        item->itemType = ITEM_NORMAL;
        if (!placeNormalItem(*item, &work)) ++crowded;
        reader.levelGroup->append(std::move(item));
    }
    if (crowded > 0 && !quiet)
        std::fprintf(stderr, "%s: %d of %d normal items found no free place\n", path, crowded,
                     reader.gameSettings->normalItemsNumber);
    resetCamera();
    running = false;
    return true;
}

// The snake's node belongs to the level's field, so the pointer to it must be dropped together
// with the level. The new serial tells GameScene::prepare to let go of the level's textures.
void Game::unloadLevel() {
    if (!levelReader) return;
    levelReader->clear();
    levelReader.reset();
    snake = nullptr;
    levelSerial_ += 1;
}

// Gives each special item a random hideTime from minus half its respawnTime up to 0, so they do
// not all start alike. A draw of 16384 with a respawnTime of 20 gives about -5.
void Game::hideSpecialItems(CSGGroup& group) {
    forEachNode(group, [](CSGNode& node) {
        auto* item = dynamic_cast<Item*>(&node);
        if (!item || !item->isSpecial()) return;
        item->visible = false;
        const float r = gameRandom() / 32767.0f;
        item->hideTime = -(r * item->respawnTime * 0.5f);
    });
}

// A snake already in the level is reset in place, which keeps its node, the `snake` pointer and
// the textures prepare gave it; the serial does not change, so prepare would not hand them out
// again. The turning angle is passed only when the node is first made.
void Game::resetSnake() {
    if (!levelReader || !levelReader->gameSettings || !levelReader->levelGroup) return;
    const GameSettingsNode& g = *levelReader->gameSettings;
    const float speed = g.snakeInitialVelocity + SkillTable::row(skill).speedBonus;
    const Vector3 start(g.snakeInitialPosX, g.snakeInitialPosY, g.snakeInitialPosZ);
    if (Snake* s = snakeBody()) {
        clearTimedEffects();
        s->reset(start, g.snakeInitialOrientationAngle, g.snakeInitialLength, speed);
        return;
    }
    auto node = std::make_unique<SnakeNode>(start, g.snakeInitialOrientationAngle,
                                            g.snakeTurningAngle, g.snakeInitialLength, speed);
    snake = static_cast<SnakeNode*>(levelReader->levelGroup->append(std::move(node)));
}

void Game::placeItems() {
    if (levelReader && levelReader->levelGroup) placeItems(*levelReader->levelGroup);
}

// Draws new places for the normal items one after another from a single budget. Items not yet
// moved still block their old places, and an item that finds no room stays where its last draw put
// it.
void Game::placeItems(CSGGroup& group) {
    long work = kPlacementWork;
    forEachNode(group, [this, &work](CSGNode& node) {
        auto* item = dynamic_cast<Item*>(&node);
        if (item && item->itemType == ITEM_NORMAL) placeNormalItem(*item, &work);
    });
}
