/*
 * Builds the two yes/no pages that guard a running game and the program's end.
 */
#include "Game.h"
#include "MenuPages.h"

namespace menupages {

// Each question opens on "No".
MenuPageView endGameQuestion(const MenuContext&) {
    MenuPageView page;
    page.under = mainMenu;
    page.title = kEndGameQuestion;
    page.items = {{"Yes, end it",
                   [](const MenuActionContext& a) {
                       // The game ends first because the main menu picks its items by whether a
                       // game is running.
                       a.game.endGame();
                       a.menu.buildMainMenu();
                   }},
                  backItem("No")};
    // Index 1 is "No", so confirming without moving changes nothing.
    page.selected = 1;
    return page;
}

MenuPageView quitQuestion(const MenuContext&) {
    MenuPageView page;
    page.title = kQuitQuestion;
    // Asked over whatever was shown: No goes back there.
    page.items = {{"Yes, quit",
                   [](const MenuActionContext& a) {
                       // With no quit action set, choosing this does nothing.
                       if (a.menu.quitAction) a.menu.quitAction();
                   }},
                  backItem("No")};
    page.selected = 1;
    return page;
}

}  // namespace menupages
