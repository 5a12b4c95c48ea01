#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>

class CSGGroup;
struct ItemLists;

// Where the GL objects of a level's nodes come from while they are bound.
struct NodeTextureSource {
    // The texture of a floor's or wall's slot (its TextureID).
    std::function<GLuint(int slot)> slotTexture;
    // The sphere map every item reflects; asked only when an item is bound.
    std::function<GLuint()> itemSphereMap;
    // The folder the level's file names start from (the game's bin/);
    // empty: the working directory.
    std::string fileFolder;
};

// Gives the nodes below `group` what they draw with: every floor and wall
// whose mapping needs a rebind the texture of its slot (then its prepareGL,
// which clears the flag), every item that needs lists the sphere map and the
// display lists all items share. The first item bound while `lists` are not
// lists of the current context builds them (its prepareGL) and they are
// stored there for the items after it. A sky box reads its pictures from
// the source's fileFolder (read again when that folder changes).
void bindNodeTextures(CSGGroup& group, const NodeTextureSource& source, ItemLists& lists);
