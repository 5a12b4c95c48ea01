/*
 * Stores the game settings and the texture list as XML, and lets the playing field draw a sky
 * behind its solid nodes. The settings and the list each have a writer and a reader that must
 * agree on attribute names. For the sky, drawSkyBehind first chooses the node, and render then
 * asks it in every frame whether to split the drawing into two passes.
 */
#include <cstdio>
#include <string>

#include <GL/gl.h>

#include "CICubeMapNode.h"
#include "CSGNodeFactory.h"
#include "GameSettingsNode.h"
#include "LevelGroupNode.h"
#include "TexturesNode.h"
#include "XmlElement.h"

void GameSettingsNode::xmlWrite(FILE* out) const {
    // The values follow the names by position, so a new setting needs its place in both lists. %f
    // keeps six decimals: 0.1234567 is written as 0.123457.
    fprintf(out,
            "<GameSettingsNode\n  NormalItemsNumber = \"%i\" SnakeInitialPosX = \"%f\" "
            "SnakeInitialPosY = \"%f\" SnakeInitialPosZ = \"%f\" SnakeInitialOrientationAngle = "
            "\"%f\" SnakeTurningAngle = \"%f\" SnakeInitialLength = \"%f\" SnakeInitialVelocity = "
            "\"%f\"\n/>\n",
            normalItemsNumber, snakeInitialPosX, snakeInitialPosY, snakeInitialPosZ,
            snakeInitialOrientationAngle, snakeTurningAngle, snakeInitialLength,
            snakeInitialVelocity);
}

void GameSettingsNode::xmlRead(const XmlElement& e, CSGNodeFactory&) {
    XmlAttributeReader a(e);
    normalItemsNumber = a.integer("NormalItemsNumber");
    snakeInitialPosX = a.real("SnakeInitialPosX");
    snakeInitialPosY = a.real("SnakeInitialPosY");
    snakeInitialPosZ = a.real("SnakeInitialPosZ");
    snakeInitialOrientationAngle = a.real("SnakeInitialOrientationAngle");
    snakeTurningAngle = a.real("SnakeTurningAngle");
    snakeInitialLength = a.real("SnakeInitialLength");
    snakeInitialVelocity = a.real("SnakeInitialVelocity");
}

void TexturesNode::xmlWrite(FILE* out) const {
    fprintf(out, "<TexturesNode\n  NumTextures = \"%i\"\n", int(textures.size()));
    // Attribute names count from 1 while the vector counts from 0: textures[0] is written as 1.
    for (size_t k = 0; k < textures.size(); ++k)
        fprintf(out, "  %i = \"%s\"\n", int(k + 1), textures[k].c_str());
    fprintf(out, "/>\n");
}

// Replaces the old list, so a count of zero or less leaves it empty. A count above kMaxTextures is
// cut before memory is reserved and names are looked up.
void TexturesNode::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    textures.clear();
    int n = e.attrInt("NumTextures");
    if (n <= 0) return;
    if (n > kMaxTextures) {
        factory.warn(e, "TexturesNode: NumTextures is " + std::to_string(n) + "; only the first " +
                            std::to_string(kMaxTextures) +
                            " entries are read, the rest is ignored");
        n = kMaxTextures;
    }
    textures.reserve(n);
    char key[16];
    for (int k = 1; k <= n; ++k) {
        snprintf(key, sizeof key, "%d", k);
        textures.emplace_back(e.attribute(key));
    }
}

// The previous sky is released first, so a refused one leaves the field with no sky. Just the
// direct children of root are searched: a sky or field nested deeper is refused.
bool LevelGroupNode::drawSkyBehind(CICubeMapNode* sky, const CSGGroup& root) {
    if (sky_) sky_->drawnBehind = false;
    sky_ = nullptr;
    if (!sky) return true;
    bool skyFirst = false;
    for (const auto& child : root.children) {
        if (child.get() == sky) skyFirst = true;
        if (child.get() == this) {
            if (!skyFirst) return false;
            sky_ = sky;
            sky->drawnBehind = true;
            return true;
        }
    }
    return false;
}

void LevelGroupNode::render(float time) {
    if (!sky_ || !sky_->behindNow()) {
        CSGGroup::render(time);
        return;
    }
    // Solid nodes, the sky behind them, then the see-through items; every
    // child keeps its position as its name.
    glPushMatrix();
    if (saveLightState) glPushAttrib(GL_LIGHTING_BIT);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) sky_->drawBehind();
        GLuint name = 0;
        for (auto& child : children) {
            // Pass 0 takes the children that are not items, pass 1 the items.
            if (isItemType(child->getType()) == (pass == 1)) {
                glPushName(name);
                child->render(time);
                glPopName();
            }
            // Counts skipped children too. With floor, item, wall, pass 0 uses names 0 and 2 and
            // pass 1 uses name 1, so a picked name still indexes children.
            ++name;
        }
    }
    if (saveLightState) glPopAttrib();
    glPopMatrix();
}
