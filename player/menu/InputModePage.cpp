#include "Game.h"
#include "MenuPages.h"

namespace menupages {

MenuPageView inputMode(const MenuContext& c) {
    MenuPageView page;
    page.under = options;
    page.title = "INPUT MODE";
    page.items = {{MenuCommand::ChooseInputMode, "Classic (Up, Down, Left, Right)"},
                  {MenuCommand::ChooseInputMode, "Relative (Left & Right only)"},
                  backToOptionsItem()};
    page.selected = c.game.relativeInput ? 1 : 0;
    return page;
}

}  // namespace menupages
