#include "Game.h"
#include "MenuPages.h"

namespace menupages {

// The name and the skill are chosen before a game; the input mode, the keys,
// the sound and the display at any time.
MenuPageView options(const MenuContext& c) {
    using C = MenuCommand;
    MenuPageView page;
    page.under = mainMenu;
    page.title = "OPTIONS";
    page.items.push_back({C::InputMode, "Input mode"});
    if (!c.game.running) {
        if (!c.game.playerName.empty())
            page.items.push_back({C::ChangePlayerName, "Change player name"});
        page.items.push_back({C::SkillLevel, "Skill Level"});
    }
    page.items.insert(page.items.end(),
                      {{C::Controls, "Controls"}, {C::Sound, "Sound"}, {C::Display, "Display"}});
    page.items.push_back(mainMenuItem());
    if (!c.settingsProblem.empty())
        page.footer = c.settingsProblem;
    else if (!c.settingsPath.empty())
        page.footer = "Settings: " + c.settingsPath;
    return page;
}

}  // namespace menupages
