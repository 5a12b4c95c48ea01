#include "Game.h"
#include "MenuPages.h"

namespace menupages {

// The name and the skill are chosen before a game; the input mode, the keys,
// the sound and the display at any time.
MenuPageView options(const MenuContext& c) {
    MenuPageView page;
    page.under = mainMenu;
    page.title = "OPTIONS";
    page.items.push_back({inputMode, "Input mode"});
    if (!c.game.running) {
        if (!c.game.playerName.empty())
            page.items.push_back({"Change player name", [](const MenuActionContext& a) {
                                      Menu& menu = a.menu;
                                      menu.askName([&menu] { menu.showPage(options); });
                                  }});
        page.items.push_back({skill, "Skill Level"});
    }
    page.items.insert(page.items.end(),
                      {{controls, "Controls"}, {sound, "Sound"}, {display, "Display"}});
    page.items.push_back(mainMenuItem());
    if (!c.settingsProblem.empty())
        page.footer = c.settingsProblem;
    else if (!c.settingsPath.empty())
        page.footer = "Settings: " + c.settingsPath;
    return page;
}

}  // namespace menupages
