#include "Hud.h"

#include "BitmapFont.h"
#include "Game.h"
#include "Platform.h"

std::vector<HudText> hudLayout(const Game& game, int w, int h) {
    std::vector<HudText> lines;
    if (game.paused) {
        HudText line;
        line.text = formatText("%s", game.message.c_str());
        // Centred: every glyph is 16 pixels wide.
        line.x = w / 2 - 8 * int(game.message.size());
        line.y = 100;
        line.yellow = true;
        lines.push_back(line);
        // The score, the lives and the title stay under the message.
    }
    const char* name = game.playerName.c_str();
    if (game.campaign) {
        lines.push_back({10, 10,
                         formatText("%s - SCORE: %i - ITEMS: %d - GOAL: %d", name, game.score,
                                    game.itemsEaten, game.goal)});
    } else {
        lines.push_back({10, 10, formatText("%s - SCORE: %i", name, game.score)});
    }
    if (game.noGrowthSeconds != 0) {
        lines.push_back({w / 2 - 300, 40,
                         formatText("NO GROWTH - %5.2f seconds remaining", double(game.noGrowthSeconds))});
    }
    // Every glyph is 16 pixels wide: a score line that reaches the lives
    // (a long name, a wide score at 800 pixels) puts them below the lines
    // at the top.
    const int scoreEnd = 10 + 16 * int(lines.front().text.size());
    lines.push_back({w - 150, scoreEnd + 16 > w - 150 ? 60 : 10, formatText("LIVES: %i", game.lives)});
    HudText title{50, h - 20, kTitleLine};
    title.raster = true;
    lines.push_back(title);
    return lines;
}

void drawHud(const Game& game, const BitmapFont& font) {
    const int w = font.screen ? font.screen->windowWidth() : 0;
    const int h = font.screen ? font.screen->windowHeight() : 0;
    // The text stays filled when the level is shown as wireframe.
    glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (const HudText& line : hudLayout(game, w, h)) {
        if (line.yellow)
            glColor3f(1, 1, 0);
        else
            glColor3f(1, 1, 1);
        if (line.raster)
            glRasterPrint(font, line.x, line.y, "%s", line.text.c_str());
        else
            glPrint(font, line.x, line.y, "%s", line.text.c_str());
    }
    glPopAttrib();
}
