#include "GameScene.h"

#include <string>
#include <vector>

#include "Camera.h"
#include "ForEachNode.h"
#include "GameFrame.h"
#include "Game.h"
#include "ImageLibrary.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeNode.h"
#include "TexturesNode.h"

namespace {
bool isItem(int type) { return type >= ITEM_NORMAL && type <= ITEM_DECREASE_SPEED; }

void deleteTexture(GLuint& name) {
    if (name && glIsTexture(name)) glDeleteTextures(1, &name);
    name = 0;
}
}  // namespace

GameScene::~GameScene() {
    // Only touch GL for what was ever made.
    if (itemLists[0] && glIsList(itemLists[0])) glDeleteLists(itemLists[0], 2);
    deleteTexture(snakeSkinTexture);
    deleteTexture(snakeHeadTexture);
}

void GameScene::loadSnakeTextures(const std::string& skinFile, const std::string& headFile) {
    snakeSkinTexture = loadTexture(skinFile, TextureSampling::Mipmapped);
    snakeHeadTexture = loadTexture(headFile, TextureSampling::Mipmapped);
}

void GameScene::prepare(Game& game) {
    if (prepared_ && preparedSerial_ == game.levelSerial()) return;
    prepared_ = true;
    preparedSerial_ = game.levelSerial();
    if (!game.levelReader) {
        textures.clearLevel();
        return;
    }
    LevelReader& reader = *game.levelReader;
    if (TexturesNode* list = reader.texturesNode) {
        textures.loadLevel(list->textures);
        std::vector<std::string>().swap(list->textures);
    } else {
        textures.clearLevel();
    }
    itemTexture = textures.itemSphereMap();
    bindLevelTextures(reader.rootGroup);
    // The sky is drawn behind the field: what the field covers costs nothing.
    if (reader.levelGroup) reader.levelGroup->drawSkyBehind(reader.cubeMap, reader.rootGroup);

    if (game.snake) game.snake->snake.setTextures(snakeSkinTexture, snakeHeadTexture);
}

void GameScene::bindLevelTextures(CSGGroup& group) {
    forEachNode(group, [this](CSGNode& node) {
        const int type = node.getType();
        if (type == NODE_FLOOR || type == NODE_WALL) {
            auto* mapping = dynamic_cast<TextureMapping*>(&node);
            if (mapping && mapping->getNeedsRebind()) {
                mapping->setTextureName(textures.texture(mapping->getTextureID()));
                node.prepareGL();
            }
        } else if (isItem(type)) {
            auto* item = dynamic_cast<Item*>(&node);
            if (item && item->needsLists) {
                item->sphereMapTexture = itemTexture;
                shareItemLists(*item);
            }
        }
    });
}

void GameScene::shareItemLists(Item& item) {
    if (glIsList(itemLists[0]) && glIsList(itemLists[1])) {
        item.sphereList = itemLists[0];
        item.cubeList = itemLists[1];
        item.needsLists = false;
    } else {
        item.prepareGL();
        itemLists[0] = item.sphereList;
        itemLists[1] = item.cubeList;
    }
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

    beginFloorClip(width, heigth);

    if (game.levelReader) game.levelReader->rootGroup.render(game.clockSeconds());

    endFloorClip();
    if (drawHud) drawHud(game);
}
