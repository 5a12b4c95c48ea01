#include "LevelAsWritten.h"

#include <cstdlib>

#include "DocumentTextures.h"
#include "LevelReader.h"
#include "SnakeStartMarker.h"

LevelAsWritten::LevelAsWritten(const LevelReader& level, const SnakeStartMarker* start,
                               const DocumentTextures& textures)
    : level_(level) {
    if (level.gameSettings) settings_ = *level.gameSettings;
    if (start) {
        settings_.snakeInitialPosX = start->x;
        settings_.snakeInitialPosY = start->y;
        settings_.snakeInitialPosZ = start->z;
        settings_.snakeInitialOrientationAngle = start->heading;
    }
    list_.textures = textures.fileList();
}

void LevelAsWritten::write(FILE* out) const {
    // The editor keeps the settings and the texture list among the root's
    // children (an opened file that had them deeper has them moved there):
    // those two are written from this object, everything else as it is.
    const CSGGroup& root = level_.rootGroup;
    fprintf(out, "<CSGGroup SaveLightState = \"%i\" >\n", root.saveLightState ? 1 : 0);
    for (const auto& child : root.children) {
        if (child.get() == level_.gameSettings)
            settings_.xmlWrite(out);
        else if (child.get() == level_.texturesNode)
            list_.xmlWrite(out);
        else
            child->xmlWrite(out);
    }
    fprintf(out, "</CSGGroup>\n");
}

std::string LevelAsWritten::text() const {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) return {};
    write(out);
    fclose(out);
    std::string text(buffer, size);
    free(buffer);
    return text;
}

LevelParts LevelAsWritten::parts() const {
    LevelParts parts = level_.parts();
    if (level_.gameSettings) parts.gameSettings = &settings_;
    if (level_.texturesNode) parts.texturesNode = &list_;
    return parts;
}
