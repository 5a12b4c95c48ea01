#pragma once

#include <vector>

class LevelReader;

// The name path of the nearest node of the level under window position
// (x, y) (y from the top) drawn at `time`: 0, the branch's position among
// the root's children (the playing field or a decoration), and deeper
// positions; {-1} when nothing is hit. The sky box is left out. The caller's
// context is current with the model-view matrix of the view.
std::vector<int> pickScene(LevelReader& level, int x, int y, float time);

class CSGGroup;

// A decoration as the plan shows it: its walls flat (the plan view's time)
// and its animations at their start, each child under its position as
// selection name, as a group draws them.
void renderDecorationInPlan(CSGGroup& group);
