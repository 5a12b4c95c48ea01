/*
 * Builds the score page by walking the game's table backwards, so the table must stay in ascending
 * order for row 1 to be the best.
 */
#include "Game.h"
#include "MenuPages.h"

namespace menupages {

// The table from the highest score down.
MenuPageView highScores(const MenuContext& c) {
    MenuPageView page;
    page.under = mainMenu;
    page.title = "HIGH SCORES";
    int row = 1;
    for (auto it = c.game.highScores.rbegin(); it != c.game.highScores.rend(); ++it, ++row)
        page.items.push_back(MenuItem(highScoreRow(row, it->playerName(), it->score)));
    page.items.push_back(mainMenuItem());
    return page;
}

}  // namespace menupages
