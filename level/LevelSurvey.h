#pragma once

#include <vector>

class LevelReader;
struct LevelParts;
class LevelFloor;
class Wall;
class Item;

// Every node of a read level, sorted by kind, in document order. "In the
// field" means inside the LevelGroupNode the reader remembers, where the game
// looks for walls and items.
struct LevelSurvey {
    template <class T>
    struct Placed {
        const T* node;
        int number;  // 1-based position among the nodes of its kind in the file
        bool inField;
    };
    std::vector<const LevelFloor*> floors;
    std::vector<Placed<Wall>> walls;
    std::vector<Placed<Item>> items;
    int gameSettingsNodes = 0;
    int texturesNodes = 0;
    int cubeMapNodes = 0;
    int levelGroupNodes = 0;
    int groups = 0;  // CSGGroup elements below the root
    int lights = 0;
    int translations = 0;
    int rotations = 0;
    int transformations = 0;
    int animRotations = 0;
    int precessions = 0;
};

LevelSurvey surveyLevel(const LevelReader& reader);
LevelSurvey surveyLevel(const LevelParts& level);

// Floor-plane geometry shared by the checks.
namespace level_geometry {
// The snake's head at its start touches the wall (the game's collision test
// with the head's bound, head and snout circles).
bool headTouchesWall(float x, float z, float headingDeg, const Wall& wall);
// The wall's rectangle and the floor's rectangle do not overlap.
bool wallOutsideFloor(const Wall& wall, const LevelFloor& floor);
// The item's ball does not reach over the floor.
bool itemOutsideFloor(const Item& item, const LevelFloor& floor);
bool pointOutsideFloor(float x, float z, const LevelFloor& floor);
}  // namespace level_geometry
