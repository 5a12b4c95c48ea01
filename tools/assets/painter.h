// The procedural pictures made by the painter; each returns finished pixels.
#pragma once

#include <string>

#include "painter_common.h"

namespace paint {

// floor and wall textures, 256 x 256, tileable
Image textureStone();
Image textureGrass();
Image textureMetal();
Image textureWood();
Image textureSand();
Image textureTiles();
Image textureBricks();
Image textureMarble();
Image textureMissing();  // the fallback picture, 128 x 128

// snake
Image snakeSkin();
Image snakeHead();

// shiny item balls
Image sphereMap();

// sky boxes: face index 0.._5 in the order _negx, _posx, _negy, _posy, _negz, _posz
Image skyFace(const std::string& sky, int face, int size);
// world direction (y up) seen through texture coordinate (s, t) of a face
V3 cubeFaceDirection(int face, double s, double t);

// menu title picture; mask is the title lettering at twice the final size
Image splash(const Gray& titleMask, const Gray& subtitleMask);

}  // namespace paint
