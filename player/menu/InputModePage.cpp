/*
 * Builds the page that switches between classic and relative steering; a choice takes effect at
 * once and returns to Options.
 */
#include "Game.h"
#include "MenuPages.h"

namespace menupages {

MenuPageView inputMode(const MenuContext& c) {
    MenuPageView page;
    page.under = options;
    page.title = "INPUT MODE";
    auto mode = [](bool relative) {
        return [relative](const MenuActionContext& a) {
            a.game.relativeInput = relative;
            a.menu.showPage(options);
        };
    };
    page.items = {MenuItem::setting("Classic (Up, Down, Left, Right)", mode(false)),
                  MenuItem::setting("Relative (Left & Right only)", mode(true)),
                  backToOptionsItem()};
    // Opens on the mode in use, so these indexes must follow the item order above.
    page.selected = c.game.relativeInput ? 1 : 0;
    return page;
}

}  // namespace menupages
