/*
 * Stores the base name and marks the sky box for loading.
 */
#include "SkyBoxImageCommand.h"

#include "CICubeMapNode.h"

void SkyBoxImageCommand::set(const std::string& baseName) {
    sky_.TextureBaseName = baseName;
    sky_.needsLoad = true;
}
