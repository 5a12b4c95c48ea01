#include <cstdio>
#include <string>

#include "CSGNodeFactory.h"
#include "GameSettingsNode.h"
#include "TexturesNode.h"
#include "XmlElement.h"

void GameSettingsNode::xmlWrite(FILE* out) const {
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
    for (size_t k = 0; k < textures.size(); ++k)
        fprintf(out, "  %i = \"%s\"\n", int(k + 1), textures[k].c_str());
    fprintf(out, "/>\n");
}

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
