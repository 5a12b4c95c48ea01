#include <cstdio>

#include "Game.h"
#include "MenuPages.h"

namespace menupages {

MenuItem mainMenuItem() {
    return {"Main Menu", [](const MenuActionContext& a) { a.menu.buildMainMenu(); }};
}

MenuItem backItem(const std::string& text) {
    return {text, [](const MenuActionContext& a) { a.menu.back(); }};
}

MenuItem backToOptionsItem() {
    return backItem("Back to Options");
}

namespace {

// A campaign asks for the player's name first. A campaign level that cannot
// be read asks to quit; the menu then stays. Without a campaign the game says
// so and the page shows it.
void newGame(const MenuActionContext& a) {
    if (a.game.hasCampaign() && a.game.playerName.empty()) {
        const MenuActionContext then = a;
        a.menu.askName([then] { newGame(then); });
        return;
    }
    if (a.game.startGame(true))
        a.menu.toggleMenu();
    else if (!a.game.hasCampaign())
        a.menu.showPage(noCampaign);
}

void training(const MenuActionContext& a) {
    a.menu.showPage(levelChooser);
    if (a.menu.levelFileNames().empty())
        std::fprintf(stderr, "No *.xml files in 'Levels' directory!\n");
}

}  // namespace

MenuPageView mainMenu(const MenuContext& c) {
    MenuPageView page;
    page.title = "MAIN MENU";
    const MenuItem opens[] = {{options, "Options"},
                              {highScores, "Hi-Scores"},
                              {help, "Help"},
                              {"Quit", [](const MenuActionContext& a) { a.menu.quit(); }}};
    if (c.game.running)
        page.items = {{endGameQuestion, "End current Game"},
                      {"Resume Game",
                       // The game goes on in the state it had when the menu opened.
                       [](const MenuActionContext& a) { a.menu.close(false); }}};
    else
        page.items = {{"New Game", newGame}, {"Training", training}};
    page.items.insert(page.items.end(), std::begin(opens), std::end(opens));
    return page;
}

MenuPageView noCampaign(const MenuContext& c) {
    MenuPageView page = mainMenu(c);
    page.title = kNoCampaignTitle;
    page.under = mainMenu;
    return page;
}

}  // namespace menupages
