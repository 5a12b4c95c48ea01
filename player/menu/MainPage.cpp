#include "Game.h"
#include "MenuPages.h"

namespace menupages {

MenuItem mainMenuItem() {
    return {MenuCommand::MainMenu, "Main Menu"};
}

MenuItem backToOptionsItem() {
    return {MenuCommand::Back, "Back to Options"};
}

MenuPageView mainMenu(const MenuContext& c) {
    using C = MenuCommand;
    MenuPageView page;
    page.title = "MAIN MENU";
    if (c.game.running)
        page.items = {{C::EndGame, "End current Game"},
                      {C::ResumeGame, "Resume Game"},
                      {C::Options, "Options"},
                      {C::HiScores, "Hi-Scores"},
                      {C::Help, "Help"},
                      {C::Quit, "Quit"}};
    else
        page.items = {{C::NewGame, "New Game"}, {C::Training, "Training"},
                      {C::Options, "Options"},  {C::HiScores, "Hi-Scores"},
                      {C::Help, "Help"},        {C::Quit, "Quit"}};
    return page;
}

MenuPageView noCampaign(const MenuContext& c) {
    MenuPageView page = mainMenu(c);
    page.title = kNoCampaignTitle;
    page.under = mainMenu;
    return page;
}

}  // namespace menupages
