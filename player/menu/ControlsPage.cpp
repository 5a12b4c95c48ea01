#include "Game.h"
#include "MenuPages.h"

namespace menupages {

// One row per action with its key (Enter waits for a new one), then the
// defaults.
MenuPageView controls(const MenuContext& c) {
    MenuPageView page;
    page.under = options;
    page.title = "CONTROLS";
    for (int i = 0; i < kGameActionCount; ++i)
        page.items.push_back(MenuItem::keyBinding(std::string(actionLabel(GameAction(i))) + ": " +
                                                      keyName(c.game.keys.key(GameAction(i))),
                                                  GameAction(i)));
    page.items.push_back(MenuItem::setting("Restore defaults", [](const MenuActionContext& a) {
        a.game.keys = KeyBindings();
        a.menu.refreshPage();
        a.menu.select(kGameActionCount);
        a.menu.setFooter("Keys restored");
    }));
    page.items.push_back(backToOptionsItem());
    return page;
}

}  // namespace menupages
