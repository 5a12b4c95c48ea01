/*
 * Prints a plain-text summary of one loaded level to a stream that the caller supplies. It surveys
 * the node tree once and then writes a labelled section per topic, taking the counts of walls,
 * items, lights and scenery from the survey, and the floor, textures, sky box and start values
 * straight from the reader's node pointers. Those pointers may be null, in which case the summary
 * says so or drops the line.
 */
#include "LevelInfo.h"

#include <string>
#include <vector>

#include "CICubeMapNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFile.h"
#include "LevelFloor.h"
#include "LevelSurvey.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace {
// Texture ids count from 1, so id 3 names textures[2], while 0 stands apart as the fallback. A
// negative id, one past the end of the list, or a level without a list gets the "not in the
// texture list" note; the range test also guards the textures[id - 1] access.
std::string textureLabel(int id, const TexturesNode* textures) {
    if (id == 0) return "texture 0 (fallback image)";
    std::string label = "texture " + std::to_string(id);
    if (textures && id > 0 && size_t(id) <= textures->textures.size())
        label += " (" + textures->textures[id - 1] + ")";
    else
        label += " (not in the texture list)";
    return label;
}
}  // namespace

// Dereferences level.reader at once, so the caller must have made sure that it is set.
void printLevelInfo(FILE* out, const std::string& path, const LoadedLevel& level) {
    const LevelReader& reader = *level.reader;
    const LevelSurvey s = surveyLevel(reader);

    fprintf(out, "Level:      %s\n", path.c_str());
    if (reader.floor)
        fprintf(out, "Floor:      %d x %d, %s\n", reader.floor->Width, reader.floor->Heigth,
                textureLabel(reader.floor->getTextureID(), reader.texturesNode).c_str());
    else
        fprintf(out, "Floor:      none\n");

    int fieldWalls = 0;
    for (const auto& w : s.walls) fieldWalls += w.inField ? 1 : 0;
    fprintf(out, "Walls:      %d", int(s.walls.size()));
    // With 12 walls of which 9 are in the field, this adds "(3 of them ...)". The note is left out
    // when all walls are in the field.
    if (fieldWalls != int(s.walls.size()))
        fprintf(out, " (%d of them scenery outside the LevelGroupNode)",
                int(s.walls.size()) - fieldWalls);
    fprintf(out, "\n");

    // Counted by kind, in the table's order.
    std::vector<int> byKind(itemKinds().size(), 0);
    int otherTypes = 0;
    for (const auto& i : s.items) {
        // A negative index means that the type is not in the table. Such items are counted apart,
        // so that the parts still add up to the total.
        const int k = itemKindIndex(i.node->itemType);
        if (k >= 0)
            ++byKind[size_t(k)];
        else
            ++otherTypes;
    }
    fprintf(out, "Items:      %d", int(s.items.size()));
    std::string parts;
    for (size_t k = 0; k < byKind.size(); ++k) {
        if (!byKind[k]) continue;
        parts +=
            (parts.empty() ? "" : ", ") + std::to_string(byKind[k]) + " " + itemKinds()[k].name;
    }
    if (otherTypes)
        parts += (parts.empty() ? "" : ", ") + std::to_string(otherTypes) + " of unknown type";
    if (!parts.empty()) fprintf(out, " (%s)", parts.c_str());
    fprintf(out, "\n");

    if (reader.gameSettings)
        fprintf(out, "Food items: %d at a time\n", reader.gameSettings->normalItemsNumber);
    fprintf(out, "Lights:     %d\n", s.lights);

    const size_t textureCount = reader.texturesNode ? reader.texturesNode->textures.size() : 0;
    fprintf(out, "Textures:   %zu%s\n", textureCount,
            reader.texturesNode ? "" : " (no TexturesNode)");
    // Numbered from 1, to match the texture ids used in levels.
    for (size_t k = 0; k < textureCount; ++k)
        fprintf(out, "  %zu  %s\n", k + 1, reader.texturesNode->textures[k].c_str());

    if (reader.cubeMap)
        fprintf(out, "Sky box:    %s\n",
                reader.cubeMap->TextureBaseName.empty() ? "(no file name)"
                                                        : reader.cubeMap->TextureBaseName.c_str());
    else
        fprintf(out, "Sky box:    none\n");

    const int decor = s.groups + s.translations + s.rotations + s.transformations +
                      s.animRotations + s.precessions;
    if (decor)
        fprintf(out,
                "Scenery:    %d groups, %d translations, %d rotations, %d matrix transformations, "
                "%d animated rotations, %d precessions\n",
                s.groups, s.translations, s.rotations, s.transformations, s.animRotations,
                s.precessions);

    if (const GameSettingsNode* g = reader.gameSettings)
        fprintf(out,
                "Snake:      starts at (%g, %g, %g) heading %g, length %g, speed %g, turns by %g\n",
                g->snakeInitialPosX, g->snakeInitialPosY, g->snakeInitialPosZ,
                g->snakeInitialOrientationAngle, g->snakeInitialLength, g->snakeInitialVelocity,
                g->snakeTurningAngle);
    else
        fprintf(out, "Snake:      no GameSettingsNode\n");
}
