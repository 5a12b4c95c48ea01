/*
 * Walks the nodes of a group and gives floors, walls, sky boxes and items what they still lack for
 * drawing. A flag or a changed folder decides whether a node is touched, so the walk can be
 * repeated and passes over nodes already served.
 */
#include "BindNodeTextures.h"

#include "CICubeMapNode.h"
#include "CSGGroup.h"
#include "ForEachNode.h"
#include "Item.h"
#include "TextureMapping.h"

void bindNodeTextures(CSGGroup& group, const NodeTextureSource& source, ItemLists& lists) {
    forEachNode(group, [&](CSGNode& node) {
        const int type = node.getType();
        if (type == NODE_FLOOR || type == NODE_WALL) {
            // A floor or wall that is no TextureMapping gives null here and is passed over.
            auto* mapping = dynamic_cast<TextureMapping*>(&node);
            if (mapping && mapping->getNeedsRebind()) {
                mapping->setTextureName(source.slotTexture(mapping->getTextureID()));
                node.prepareGL();
            }
        } else if (auto* sky = dynamic_cast<CICubeMapNode*>(&node)) {
            if (sky->fileFolder != source.fileFolder) {
                sky->fileFolder = source.fileFolder;
                // The pictures are not loaded here: the sky box's render() sees the flag and calls
                // prepareGL() before it draws.
                sky->needsLoad = true;
            }
        } else if (auto* item = dynamic_cast<Item*>(&node); item && item->needsLists) {
            item->sphereMapTexture = source.itemSphereMap();
            if (lists.ready()) {
                item->sphereList = lists.sphere;
                item->cubeList = lists.cube;
                item->smallSphereList = lists.smallSphere;
                item->needsLists = false;
            } else {
                item->prepareGL();
                lists = {item->sphereList, item->cubeList, item->smallSphereList};
            }
        }
    });
}
