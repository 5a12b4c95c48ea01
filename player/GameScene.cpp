/*
 * Turns the game's state into OpenGL drawing. prepare does the costly work once for each level
 * serial, and renderView then draws from what it set up. The snake's pictures must be loaded
 * before the prepare that hands them to the snake, because a later call with the same serial
 * returns at once. All of it needs a current GL context.
 */
#include "GameScene.h"

#include <string>
#include <vector>

#include "BindNodeTextures.h"
#include "Camera.h"
#include "Game.h"
#include "GameFrame.h"
#include "ImageLibrary.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeNode.h"
#include "TexturesNode.h"

namespace {
// A name of 0 makes no GL call, so a scene that never loaded a picture can be destroyed without
// touching GL. Zeroing the name makes a second call harmless.
void deleteTexture(GLuint& name) {
    if (name && glIsTexture(name)) glDeleteTextures(1, &name);
    name = 0;
}
}  // namespace

GameScene::~GameScene() {
    // Only touch GL for what was ever made.
    if (itemLists.sphere) itemLists.release();
    deleteTexture(snakeSkinTexture);
    deleteTexture(snakeHeadTexture);
}

void GameScene::loadSnakeTextures(const std::string& skinFile, const std::string& headFile) {
    snakeSkinTexture = loadTexture(skinFile, TextureSampling::Mipmapped);
    snakeHeadTexture = loadTexture(headFile, TextureSampling::Mipmapped);
}

void GameScene::prepare(Game& game) {
    // The flag lets the first call through even if the game's serial still equals the initial 0.
    if (prepared_ && preparedSerial_ == game.levelSerial()) return;
    prepared_ = true;
    preparedSerial_ = game.levelSerial();
    // The level's file names start from the game's bin/.
    textures.fileFolder = game.folders.levelFolder;
    if (!game.levelReader) {
        textures.clearLevel();
        return;
    }
    LevelReader& reader = *game.levelReader;
    if (TexturesNode* list = reader.texturesNode) {
        textures.loadLevel(list->textures);
        // Swapping with an empty vector frees the names' memory, which clear() would keep
        // reserved; the list is not needed again for this serial.
        std::vector<std::string>().swap(list->textures);
    } else {
        textures.clearLevel();
    }
    // Set before the binding below, whose second callback reads it.
    itemTexture = textures.itemSphereMap();
    bindNodeTextures(reader.rootGroup,
                     {[this](int slot) { return textures.texture(slot); },
                      [this] { return itemTexture; }, game.folders.levelFolder},
                     itemLists);
    // The sky is drawn behind the field: what the field covers costs nothing.
    if (reader.levelGroup) reader.levelGroup->drawSkyBehind(reader.cubeMap, reader.rootGroup);

    // Each loaded level has a new snake node, so the textures are handed over again.
    if (game.snake) game.snake->snake.setTextures(snakeSkinTexture, snakeHeadTexture);
}

void GameScene::renderView(Game& game) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const LevelFloor* floor = game.levelReader ? game.levelReader->floor : nullptr;
    const int width = floor ? floor->Width : 0;
    const int heigth = floor ? floor->Heigth : 0;
    const Snake* s = game.snakeBody();
    if (game.followCamera && s)
        applyFollowCamera(s->position, s->heading, width, heigth);
    else
        applyFreeCamera(game.camera, game.pitch, game.yaw, game.relativeInput);

    // OpenGL fixes a clip plane with the modelview matrix in force when it is set, so the camera
    // has to be applied first.
    beginFloorClip(width, heigth);

    if (game.levelReader) game.levelReader->rootGroup.render(game.clockSeconds());

    // Clipping ends before the display is drawn, or the floor's planes could cut parts of it away.
    endFloorClip();
    if (drawHud) drawHud(game);
}
