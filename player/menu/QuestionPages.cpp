#include "MenuPages.h"

namespace menupages {

// Each question opens on "No".
MenuPageView endGameQuestion(const MenuContext&) {
    MenuPageView page;
    page.under = mainMenu;
    page.title = kEndGameQuestion;
    page.items = {{MenuCommand::ConfirmEndGame, "Yes, end it"}, {MenuCommand::Back, "No"}};
    page.selected = 1;
    return page;
}

MenuPageView quitQuestion(const MenuContext&) {
    MenuPageView page;
    page.title = kQuitQuestion;
    // Asked over whatever was shown: No goes back there.
    page.items = {{MenuCommand::ConfirmQuit, "Yes, quit"}, {MenuCommand::Back, "No"}};
    page.selected = 1;
    return page;
}

}  // namespace menupages
