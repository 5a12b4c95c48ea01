#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>

#include "Item.h"
#include "TextureTable.h"

class Game;

// The drawing side of the game: owns the GL resources of the loaded level
// (its textures, the fallback, the items' sphere map and shared display
// lists) and the snake's skin, prepares them for each level the game loads
// and draws a game frame. It reads the game; the game knows nothing of it.
// Every GL resource is released in the destructor (in the context current then).
class GameScene {
public:
    GameScene() = default;
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    TextureTable textures;   // the level's textures, the fallback and the items' sphere map
    GLuint itemTexture = 0;  // textures.itemSphereMap(), given to every item
    ItemLists itemLists;     // shared by all items
    // Skin and head textures worn by every snake of the game.
    GLuint snakeSkinTexture = 0;
    GLuint snakeHeadTexture = 0;

    // Last step of renderView: the heads-up display.
    std::function<void(const Game&)> drawHud;

    // Loads the snake's skin and head pictures (mipmapped).
    void loadSnakeTextures(const std::string& skinFile, const std::string& headFile);
    // Makes the GL side of the game's level when the game loaded or unloaded
    // one since the last call: the level's textures bound to its floors and
    // walls, the items' sphere map and shared lists, the snake's skin.
    void prepare(Game& game);
    // Camera, clip planes, the level's scene graph at the game clock, then drawHud.
    void renderView(Game& game);

private:
    bool prepared_ = false;
    unsigned preparedSerial_ = 0;
};
