#include "BindNodeTextures.h"

#include "CSGGroup.h"
#include "ForEachNode.h"
#include "Item.h"
#include "TextureMapping.h"

void bindNodeTextures(CSGGroup& group, const NodeTextureSource& source, GLuint& sphereList,
                      GLuint& cubeList) {
    forEachNode(group, [&](CSGNode& node) {
        const int type = node.getType();
        if (type == NODE_FLOOR || type == NODE_WALL) {
            auto* mapping = dynamic_cast<TextureMapping*>(&node);
            if (mapping && mapping->getNeedsRebind()) {
                mapping->setTextureName(source.slotTexture(mapping->getTextureID()));
                node.prepareGL();
            }
        } else if (auto* item = dynamic_cast<Item*>(&node); item && item->needsLists) {
            item->sphereMapTexture = source.itemSphereMap();
            if (glIsList(sphereList) && glIsList(cubeList)) {
                item->sphereList = sphereList;
                item->cubeList = cubeList;
                item->needsLists = false;
            } else {
                item->prepareGL();
                sphereList = item->sphereList;
                cubeList = item->cubeList;
            }
        }
    });
}
