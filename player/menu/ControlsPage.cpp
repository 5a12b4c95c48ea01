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
        page.items.push_back({MenuCommand::BindKey, std::string(actionLabel(GameAction(i))) + ": " +
                                                        keyName(c.game.keys.key(GameAction(i)))});
    page.items.push_back({MenuCommand::RestoreKeys, "Restore defaults"});
    page.items.push_back(backToOptionsItem());
    return page;
}

}  // namespace menupages
