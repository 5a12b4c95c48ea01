#pragma once

// One row of the skill table, chosen by the game's skill (0 to 3).
struct SkillRow {
    const char* name;  // as the menu shows it
    float speedBonus;  // added to the level's start velocity
    float growth;      // length gained per normal item
    int points;        // score per normal item
    int levelBonus;    // score for a completed campaign level
};

struct SkillTable {
    static constexpr int kCount = 4;
    static constexpr SkillRow rows[kCount] = {
        {"Easy", 0.0f, 0.5f, 10, 50},
        {"Medium", 2.0f, 0.8f, 15, 50},
        {"Hard", 4.0f, 1.0f, 20, 50},
        {"Nightmare", 8.0f, 2.0f, 30, 50},
    };
    // The row of `skill`; values outside 0..3 are clamped into the table.
    static const SkillRow& row(int skill) {
        return rows[skill < 0 ? 0 : (skill >= kCount ? kCount - 1 : skill)];
    }
};
