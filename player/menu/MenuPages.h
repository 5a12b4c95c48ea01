#pragma once

// The menu's pages, one file each in this folder. A page is its builder:
// from what the game, the sound and the platform hold now it makes the
// page's title and items (each item carries its own action), its note and
// the row selected when it opens. The menu keeps the pages on a stack
// (Menu::showPage): Back goes to the page below, and a page is known by its
// builder, never by its title.
//
// A new page: its file here with its builder, and the item of the page that
// opens it ({namePage, "Text"}), which declares the builder next to it when
// no other file names it. The pages named below are those the menu, the
// shell or another page opens.

#include <string>
#include <vector>

#include "Menu.h"

class Game;
class Platform;
class SoundCues;

// What a page is built from.
struct MenuContext {
    const Game& game;
    const SoundCues& sound;
    const Platform& platform;
    // Where the settings are kept (the Options page names it).
    const std::string& settingsPath;
    // What is wrong with the settings file (empty: nothing).
    const std::string& settingsProblem;
};

struct MenuPageView {
    std::string title;
    std::vector<MenuItem> items;
    std::string footer;
    int selected = 0;
    // The page Back goes to from this one, opened from wherever it was
    // (none: the page shown when it opened).
    MenuPageBuilder under = nullptr;
    // The level chooser's files, in item order.
    std::vector<std::string> levelFileNames;
};

using MenuPageBuilder = MenuPageView (*)(const MenuContext&);

namespace menupages {
// The "Main Menu" item that ends the pages under the main menu.
MenuItem mainMenuItem();
// An item that goes back a page.
MenuItem backItem(const std::string& text);
// The "Back to Options" item that ends the pages under the Options page.
MenuItem backToOptionsItem();

MenuPageView mainMenu(const MenuContext&);
// The main menu as New Game finds it without a campaign.
MenuPageView noCampaign(const MenuContext&);
MenuPageView options(const MenuContext&);
MenuPageView skill(const MenuContext&);
MenuPageView inputMode(const MenuContext&);
MenuPageView controls(const MenuContext&);
MenuPageView sound(const MenuContext&);
MenuPageView display(const MenuContext&);
MenuPageView help(const MenuContext&);
MenuPageView levelChooser(const MenuContext&);
MenuPageView highScores(const MenuContext&);
// The questions asked before a running game is lost.
MenuPageView endGameQuestion(const MenuContext&);
MenuPageView quitQuestion(const MenuContext&);
}  // namespace menupages
