// The menu's rules: its screens and items, keys, mouse, name entry, the
// level chooser and the high-score list, over a real Game and a fake window,
// with no GL context: the menu's logic draws nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "HighScores.h"
#include "LevelFloor.h"
#include "LevelReader.h"
#include "Menu.h"
#include "MenuLayout.h"
#include "SoundCues.h"
#include "TextFormat.h"
#include "UiTestSupport.h"
#include "menu/MenuPages.h"

namespace {

using Items = std::vector<std::string>;
const Items kIdleMainMenu = {"New Game", "Training", "Options", "Hi-Scores", "Help", "Quit"};
const Items kRunningMainMenu = {"End current Game", "Resume Game", "Options",
                                "Hi-Scores",        "Help",        "Quit"};

class MenuTest : public MenuFixture<> {
protected:
    int quitCalls = 0;

    // Creates the game (which reads the files of the tree) and the menu.
    void start() {
        makeGameAndMenu();
        menu->quitAction = [this] { ++quitCalls; };
    }
    void type(const std::string& keys) {
        for (unsigned char key : keys) menu->menuKeyPressed(key);
    }
    void down(int times) {
        for (int i = 0; i < times; ++i) menu->menuSpecialKeyPressed(menukeys::kDown);
    }
};

TEST(ShortLevelName, CutsAtTheFirstDotAndShortensLongNames) {
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"level_one.xml", "level_one"},
        {"averyveryverylongname.xml", "averyveryver.."},
        {"fourteen_chars.xml", "fourteen_chars"},  // 14 characters, then the dot
        {"fifteen_chars_x.xml", "fifteen_char.."},
        {"a.b.xml", "a"},
        {".xml", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shortLevelName(c.file), c.shown) << c.file;
}

TEST_F(MenuTest, OpensOnTheMainMenuAndClosesOnlyOverARunningGame) {
    start();
    menu->toggleMenu();
    EXPECT_TRUE(menu->shown());
    EXPECT_EQ(menu->title(), "MAIN MENU");
    EXPECT_EQ(menu->itemTexts(), kIdleMainMenu);
    EXPECT_EQ(menu->selected(), 0);
    EXPECT_TRUE(platform.cursorVisible);
    EXPECT_EQ(sound.played, std::vector<Cue>{Cue::MenuOpen});

    menu->toggleMenu();  // no game: the menu stays
    EXPECT_TRUE(menu->shown());
    EXPECT_EQ(sound.played.size(), 1u);

    game->running = true;
    menu->buildMainMenu();
    EXPECT_EQ(menu->itemTexts(), kRunningMainMenu);
    choose(*menu, "Resume Game");
    EXPECT_FALSE(menu->shown());
    EXPECT_FALSE(platform.cursorVisible);
    EXPECT_EQ(sound.played.back(), Cue::MenuClose);
    // Resume Game goes on with the game as it was: in play.
    EXPECT_FALSE(game->paused);
    // Escape (toggling) leaves it waiting for the player's key.
    menu->toggleMenu();
    menu->toggleMenu();
    EXPECT_FALSE(menu->shown());
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(game->message, kPausedMessage);
    // A game waiting for its start key still waits after Resume Game.
    game->message = "Press [SPACE] to start!";
    menu->toggleMenu();
    choose(*menu, "Resume Game");
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(game->message, "Press [SPACE] to start!");
    // Every toggle puts the pointer in the middle of the window.
    ASSERT_EQ(platform.warps.size(), 7u);
    for (const auto& warp : platform.warps) EXPECT_EQ(warp, std::make_pair(400, 300));
}

// Ending a game or quitting over one asks first; "No" (the first choice
// offered) and Escape keep the game.
TEST_F(MenuTest, EndingOrQuittingAGameAsksFirst) {
    start();
    int quits = 0;
    menu->quitAction = [&] { ++quits; };
    game->running = true;
    menu->toggleMenu();
    for (const char* item : {"End current Game", "Quit"}) {
        choose(*menu, item);
        EXPECT_EQ(menu->title(), std::string(item) == "Quit" ? kQuitQuestion : kEndGameQuestion);
        EXPECT_EQ(menu->items()[size_t(menu->selected())].text, "No");
        menu->menuKeyPressed(menukeys::kEnter);  // No
        EXPECT_EQ(menu->title(), "MAIN MENU");
        choose(*menu, item);
        menu->back();
        EXPECT_EQ(menu->title(), "MAIN MENU");
        EXPECT_TRUE(game->running);
        EXPECT_EQ(quits, 0);
    }
    choose(*menu, "Quit");
    choose(*menu, "Yes, quit");
    EXPECT_EQ(quits, 1);
    menu->buildMainMenu();
    choose(*menu, "End current Game");
    choose(*menu, "Yes, end it");
    EXPECT_FALSE(game->running);
    EXPECT_EQ(menu->itemTexts(), kIdleMainMenu);
    // With no game, Quit quits at once.
    choose(*menu, "Quit");
    EXPECT_EQ(quits, 2);
}

// Escape (back) goes one page up: the pages chosen from Options to Options,
// Options to the main menu; the main menu stays when no game runs.
TEST_F(MenuTest, BackGoesUpOnePage) {
    start();
    menu->toggleMenu();
    const struct {
        const char* item;  // on the main menu (then on the page it opened)
        const char* then;
        const char* title;
        std::vector<const char*> backs;
    } cases[] = {
        {"Options", nullptr, "OPTIONS", {"MAIN MENU", "MAIN MENU"}},
        {"Options", "Skill Level", "SELECT YOUR SKILL", {"OPTIONS", "MAIN MENU"}},
        {"Hi-Scores", nullptr, "HIGH SCORES", {"MAIN MENU"}},
        {"Training", nullptr, "LOAD LEVEL", {"MAIN MENU"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        choose(*menu, c.item);
        if (c.then) choose(*menu, c.then);
        ASSERT_EQ(menu->title(), c.title);
        for (const char* up : c.backs) {
            menu->back();
            EXPECT_EQ(menu->title(), up);
            EXPECT_TRUE(menu->shown());
        }
    }
}

// Two pages made here, the first with an item that opens the second: the
// page stack takes any page, Back goes to the page it was opened from, and
// a page is told by its builder whatever its title.
MenuPageView firstTestPage(const MenuContext&);
MenuPageView secondTestPage(const MenuContext&) {
    MenuPageView page;
    page.title = "SAME TITLE";
    page.items = {MenuItem("Nothing")};
    return page;
}
MenuPageView firstTestPage(const MenuContext&) {
    MenuPageView page;
    page.title = "SAME TITLE";
    page.items = {{secondTestPage, "Next"}, MenuItem("Nothing")};
    return page;
}

TEST_F(MenuTest, AnItemOpensItsPageOnTheStackAndBackReturns) {
    start();
    menu->toggleMenu();
    menu->showPage(firstTestPage);
    ASSERT_TRUE(menu->onPage(firstTestPage));
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_TRUE(menu->onPage(secondTestPage));
    EXPECT_FALSE(menu->onPage(firstTestPage));
    EXPECT_EQ(menu->itemTexts(), Items{"Nothing"});
    menu->back();
    EXPECT_TRUE(menu->onPage(firstTestPage));
    EXPECT_EQ(menu->itemTexts(), (Items{"Next", "Nothing"}));
    menu->back();
    EXPECT_TRUE(menu->onPage(menupages::mainMenu));
    EXPECT_EQ(menu->title(), "MAIN MENU");
    // A page of Options opened from elsewhere still goes back to Options.
    menu->showPage(firstTestPage);
    menu->showPage(menupages::sound);
    menu->back();
    EXPECT_TRUE(menu->onPage(menupages::options));
    menu->back();
    EXPECT_TRUE(menu->onPage(menupages::mainMenu));
}

TEST_F(MenuTest, ArrowsWrapAroundAndPlayTheSelectionCue) {
    start();
    menu->toggleMenu();
    sound.clear();
    menu->menuSpecialKeyPressed(menukeys::kUp);
    EXPECT_EQ(menu->selected(), 5);
    down(1);
    EXPECT_EQ(menu->selected(), 0);
    down(2);
    EXPECT_EQ(menu->selected(), 2);
    menu->menuSpecialKeyPressed(100);  // left: nothing
    EXPECT_EQ(menu->selected(), 2);
    EXPECT_EQ(sound.count(Cue::Selection), 4);
    EXPECT_EQ(sound.played.size(), 4u);

    menu->menuKeyPressed(menukeys::kEnter);  // "Options"
    EXPECT_EQ(menu->title(), "OPTIONS");
}

TEST_F(MenuTest, OptionsOfferWhatTheGameStateAllows) {
    start();
    const struct {
        bool running;
        const char* name;
        Items items;
    } cases[] = {
        {false, "", {"Input mode", "Skill Level", "Controls", "Sound", "Display", "Main Menu"}},
        {false,
         "ABC",
         {"Input mode", "Change player name", "Skill Level", "Controls", "Sound", "Display",
          "Main Menu"}},
        {true, "ABC", {"Input mode", "Controls", "Sound", "Display", "Main Menu"}},
    };
    for (const auto& c : cases) {
        game->running = c.running;
        game->playerName = c.name;
        menu->showPage(menupages::options);
        EXPECT_EQ(menu->title(), "OPTIONS");
        EXPECT_EQ(menu->itemTexts(), c.items)
            << "running " << c.running << ", name '" << c.name << "'";
    }
}

TEST_F(MenuTest, SkillAndInputModeChoicesReturnToOptions) {
    start();
    menu->showPage(menupages::skill);
    EXPECT_EQ(menu->title(), "SELECT YOUR SKILL");
    EXPECT_EQ(menu->itemTexts(), (Items{"Easy", "Medium", "Hard", "Nightmare", "Back to Options"}));
    down(3);
    sound.clear();
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_EQ(game->skill, 3);
    EXPECT_EQ(sound.played, std::vector<Cue>{Cue::Nightmare});
    EXPECT_EQ(menu->title(), "OPTIONS");
    menu->showPage(menupages::skill);
    EXPECT_EQ(menu->selected(), 3);
    down(1);  // "Back to Options" is a command, not a skill
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_EQ(menu->title(), "OPTIONS");
    EXPECT_EQ(game->skill, 3);

    menu->showPage(menupages::inputMode);
    EXPECT_EQ(menu->title(), "INPUT MODE");
    EXPECT_EQ(menu->itemTexts(), (Items{"Classic (Up, Down, Left, Right)",
                                        "Relative (Left & Right only)", "Back to Options"}));
    EXPECT_EQ(menu->selected(), 0);
    down(1);
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_TRUE(game->relativeInput);
    EXPECT_EQ(menu->title(), "OPTIONS");
    menu->showPage(menupages::inputMode);
    EXPECT_EQ(menu->selected(), 1);
}

TEST_F(MenuTest, NameEntryKeys) {
    start();
    const struct {
        const char* previousName;
        std::string keys;
        const char* box;  // the box's places, one per letter a name keeps
        int length;
        const char* name;
    } cases[] = {
        {"", "ABC\r", "ABC      ", 3, "ABC"},
        // The box takes the nine letters a name keeps.
        {"", "ABCDEFGHIJKL\r", "ABCDEFGHI", 9, "ABCDEFGHI"},
        {"", "\b\bA\\\r", "A        ", 1, "A"},
        // Escape closes the box with nothing entered: the name stays.
        {"OLD", "AB\x1b", "         ", 0, "OLD"},
        {"", "AB\bC\r", "AC       ", 2, "AC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        game->playerName = c.previousName;
        menu->askName(nullptr);
        for (size_t i = 0; i + 1 < c.keys.size(); ++i) {
            menu->menuKeyPressed(static_cast<unsigned char>(c.keys[i]));
            EXPECT_TRUE(menu->nameEntry());
        }
        menu->menuKeyPressed(static_cast<unsigned char>(c.keys.back()));
        EXPECT_FALSE(menu->nameEntry());
        EXPECT_TRUE(menu->ready());
        EXPECT_EQ(std::string(menu->box().text), c.box);
        EXPECT_EQ(menu->box().length, c.length);
        EXPECT_EQ(game->playerName, c.name);
    }
}

TEST_F(MenuTest, ChangePlayerNameKeepsTheBoxAndReturnsToOptions) {
    start();
    menu->toggleMenu();
    changeName(*menu);
    EXPECT_TRUE(menu->nameEntry());
    EXPECT_FALSE(menu->ready());
    menu->menuSpecialKeyPressed(menukeys::kDown);  // arrows do nothing in the box
    EXPECT_EQ(menu->selected(), 0);
    type("ABCDEF\r");
    EXPECT_EQ(game->playerName, "ABCDEF");
    EXPECT_TRUE(menu->waitingForName());
    menu->menuStep();  // shows Options, as the item asked
    EXPECT_EQ(menu->title(), "OPTIONS");
    EXPECT_FALSE(menu->waitingForName());

    down(1);
    menu->menuKeyPressed(menukeys::kEnter);
    ASSERT_TRUE(menu->nameEntry());
    EXPECT_EQ(std::string(menu->box().text, 6), "ABCDEF");
    type("\b\b\b\r");
    EXPECT_EQ(game->playerName, "ABC");
}

TEST_F(MenuTest, NewGameWithoutACampaignIsRefusedOnScreen) {
    start();
    menu->toggleMenu();
    menu->menuKeyPressed(menukeys::kEnter);  // "New Game"
    EXPECT_TRUE(menu->shown());
    EXPECT_FALSE(menu->nameEntry());
    EXPECT_FALSE(game->running);
    EXPECT_EQ(menu->title(), kNoCampaignTitle);
    EXPECT_EQ(menu->itemTexts(), kIdleMainMenu);
    EXPECT_TRUE(menu->ready());
}

TEST_F(MenuTest, NewGameAsksForTheNameThenAnUnreadableCampaignLevelQuits) {
    tree.write("Levels/game.dat", encodeCampaignList({{"../Levels/missing.dat", 5}}));
    start();
    ASSERT_TRUE(game->hasCampaign());
    menu->toggleMenu();
    choose(*menu, "New Game");
    EXPECT_TRUE(menu->nameEntry());
    EXPECT_TRUE(menu->waitingForName());  // New Game goes on once the name is in
    menu->menuStep();                     // not ready: nothing runs
    EXPECT_EQ(quitCalls, 0);

    testing::internal::CaptureStdout();
    type("ABC\r");
    menu->menuStep();
    for (const GameEvent& event : game->takeEvents()) menu->gameEvent(event);  // as the shell does
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(game->playerName, "ABC");
    EXPECT_NE(out.find("ERROR: Level file ../Levels/missing.dat seems to be corrupted!"),
              std::string::npos)
        << out;
    EXPECT_EQ(quitCalls, 1);
    EXPECT_FALSE(game->running);
    EXPECT_FALSE(tree.exists("Levels/temp.dat"));
}

TEST_F(MenuTest, HighScoresAreListedHighestFirst) {
    std::string file;
    for (const auto& [name, score] :
         std::vector<std::pair<const char*, int>>{{"LOW", -20}, {"MID", 120}, {"TOP", 990}}) {
        HighScoreEntry entry(name, score);
        file.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    tree.write("bin/high_scores.dat", file);
    start();
    menu->showPage(menupages::highScores);
    EXPECT_EQ(menu->title(), "HIGH SCORES");
    EXPECT_EQ(menu->itemTexts(),
              (Items{" 1        TOP      990 punti", " 2        MID      120 punti",
                     " 3        LOW      -20 punti", "Main Menu"}));
    menu->menuKeyPressed(menukeys::kEnter);  // a row: nothing happens
    EXPECT_EQ(menu->title(), "HIGH SCORES");

    // Game over in a campaign shows the list with the new row selected.
    menu->buildMainMenu();
    menu->gameEvent({GameEventType::HighScoreEntered, 2});
    EXPECT_EQ(menu->title(), "HIGH SCORES");
    EXPECT_EQ(menu->selected(), 2);

    // A score that could not be stored: the table as kept, and the word why.
    menu->buildMainMenu();
    game->score = 500;
    game->highScoreProblem = "Permission denied";
    menu->gameEvent({GameEventType::HighScoreNotStored});
    EXPECT_EQ(menu->title(), "HIGH SCORES");
    EXPECT_EQ(menu->itemTexts(),
              (Items{" 1        TOP      990 punti", " 2        MID      120 punti",
                     " 3        LOW      -20 punti", "SCORE 500 NOT STORED:", "Permission denied",
                     "Main Menu"}));
}

// In an 800 x 600 window (16-pixel glyphs) the banner is 300 x 150 at the
// top, the title's row starts 174 pixels from the top, the items follow 21
// pixels apart, each reached by the pointer over its whole row (from 2
// pixels above its glyphs): New Game from y = 201, Quit to y = 326; the main
// menu's column is 11 glyphs wide and centred, its rows reach from x = 308
// to 491.
TEST_F(MenuTest, PointerSelectsAndClicksItems) {
    start();
    menu->toggleMenu();
    const struct {
        int x, y, item;
    } cases[] = {
        {320, 201, 0}, {320, 200, -1}, {320, 221, 0}, {320, 222, 1},  {308, 210, 0}, {307, 210, -1},
        {491, 210, 0}, {492, 210, -1}, {320, 326, 5}, {320, 327, -1}, {400, 250, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(menu->itemAt(c.x, c.y), c.item) << c.x << ", " << c.y;

    // The menu puts the pointer in the middle (over "Help" here): that
    // chooses nothing; the player's own move there does.
    ASSERT_EQ(menu->itemAt(400, 300), 4);
    menu->menuMouseMotion(400, 300);
    EXPECT_EQ(menu->selected(), 0);
    menu->menuMouseMotion(401, 300);
    EXPECT_EQ(menu->selected(), 4);
    menu->select(0);

    sound.clear();
    menu->menuMouseMotion(350, 245);
    menu->menuMouseMotion(360, 250);  // same item
    menu->menuMouseMotion(10, 10);    // nothing
    EXPECT_EQ(menu->selected(), 2);
    EXPECT_EQ(sound.count(Cue::Selection), 1);

    menu->menuMouseButton(2, menukeys::kButtonDown, 350, 245);  // right button
    EXPECT_EQ(menu->title(), "MAIN MENU");
    menu->menuMouseButton(menukeys::kLeftButton, 1, 350, 245);  // release
    EXPECT_EQ(menu->title(), "MAIN MENU");
    menu->menuMouseButton(menukeys::kLeftButton, menukeys::kButtonDown, 350, 245);
    EXPECT_EQ(menu->title(), "OPTIONS");
}

// The game loads a level without GL (the scene prepares its GL side later),
// so the chooser is tested without a context too.
using LevelChooserTest = MenuTest;

TEST_F(LevelChooserTest, ListsEachLevelOnceAndLoadsTheChosenOne) {
    tree.write("Levels/level_one.xml", levelXml(20, 16));
    tree.write("Levels/averyveryverylongname.xml", levelXml(30, 24));
    tree.write("Levels/notes.txt", "not a level");
    start();
    menu->toggleMenu();
    choose(*menu, "Training");
    menu->buildMainMenu();
    choose(*menu, "Training");
    EXPECT_EQ(menu->title(), "LOAD LEVEL");
    ASSERT_EQ(menu->itemTexts(), (Items{"Averyveryverylongname", "Level one", "Main Menu"}));
    EXPECT_EQ(menu->levelFileNames(), (Items{"averyveryverylongname.xml", "level_one.xml"}));

    down(1);
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_FALSE(menu->shown());
    EXPECT_TRUE(game->running);
    EXPECT_FALSE(game->campaign);
    EXPECT_EQ(game->message, "Press [SPACE] to start!");
    ASSERT_TRUE(game->levelReader && game->levelReader->floor);
    EXPECT_EQ(game->levelReader->floor->Width, 20);
}

// An item acts by its command: a level file named like a menu item is played.
TEST_F(LevelChooserTest, ItemsActByTheirCommandNotTheirText) {
    tree.write("Levels/Quit.xml", levelXml(20, 16));
    start();
    menu->toggleMenu();
    choose(*menu, "Training");
    ASSERT_EQ(menu->itemTexts(), (Items{"Quit", "Main Menu"}));
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_EQ(quitCalls, 0);
    EXPECT_FALSE(menu->shown());
    EXPECT_TRUE(game->running);

    // "End current Game", then "Yes", ends the game and shows the idle main menu.
    menu->toggleMenu();
    ASSERT_EQ(menu->itemTexts(), kRunningMainMenu);
    menu->menuKeyPressed(menukeys::kEnter);
    ASSERT_EQ(menu->title(), kEndGameQuestion);
    menu->menuSpecialKeyPressed(menukeys::kUp);  // from "No" to "Yes, end it"
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_FALSE(game->running);
    EXPECT_EQ(game->levelReader, nullptr);
    EXPECT_EQ(menu->title(), "MAIN MENU");
    EXPECT_EQ(menu->itemTexts(), kIdleMainMenu);
    EXPECT_TRUE(menu->shown());
}

TEST_F(LevelChooserTest, WithoutLevelsOnlyMainMenuIsOffered) {
    start();
    menu->buildMainMenu();
    testing::internal::CaptureStderr();
    choose(*menu, "Training");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No *.xml files in 'Levels' directory!\n");
    EXPECT_EQ(menu->itemTexts(), Items{"Main Menu"});
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_EQ(menu->title(), "MAIN MENU");
}

// Items 21 pixels apart from y = 201 in an 800 x 600 window (see above):
// New Game at y = 210, the third item at y = 250, the sixth at 316.
TEST_F(MenuTest, AClickActsOnTheRowUnderThePointerWithoutMotion) {
    start();
    menu->toggleMenu();
    menu->showPage(menupages::skill);
    ASSERT_EQ(menu->selected(), 0);
    menu->menuMouseButton(menukeys::kLeftButton, menukeys::kButtonDown, 350, 250);  // "Hard"
    EXPECT_EQ(game->skill, 2);
    EXPECT_EQ(menu->title(), "OPTIONS");
}

TEST_F(MenuTest, OnlyWhatIsShownCanBeClickedAndNothingQueuedOutlivesItsPage) {
    tree.write("Levels/game.dat", encodeCampaignList({{"../Levels/missing.dat", 5}}));
    start();
    menu->toggleMenu();
    // A double-click on "New Game" without a name: the second click lands
    // on the name box, not on the hidden items.
    menu->menuMouseButton(menukeys::kLeftButton, menukeys::kButtonDown, 350, 210);
    ASSERT_TRUE(menu->nameEntry());
    menu->menuMouseButton(menukeys::kLeftButton, menukeys::kButtonDown, 350, 210);
    menu->menuMouseButton(menukeys::kLeftButton, menukeys::kButtonDown, 350, 235);  // box border
    menu->menuMouseButton(menukeys::kLeftButton, menukeys::kButtonDown, 350, 316);  // hidden "Quit"
    sound.clear();
    menu->menuMouseMotion(350, 250);
    EXPECT_TRUE(menu->waitingForName());
    EXPECT_EQ(quitCalls, 0);
    EXPECT_EQ(menu->selected(), 0);
    EXPECT_EQ(sound.count(Cue::Selection), 0);

    // The page goes (the main menu is built anew): its action goes with it.
    menu->buildMainMenu();
    EXPECT_FALSE(menu->waitingForName());
    menu->menuStep();
    EXPECT_EQ(quitCalls, 0);
    EXPECT_EQ(menu->title(), "MAIN MENU");
}

// F10's question over the game goes back to the game on No and on Escape;
// asked over a page of the menu, back to that page.
TEST_F(MenuTest, TheQuitQuestionGoesBackWhereThePlayerWas) {
    start();
    game->running = true;
    game->paused = false;  // in play
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "No");
        menu->askQuit();
        ASSERT_TRUE(menu->shown());
        EXPECT_EQ(menu->title(), kQuitQuestion);
        EXPECT_EQ(menu->items()[size_t(menu->selected())].text, "No");
        if (escape)
            menu->back();
        else
            menu->menuKeyPressed(menukeys::kEnter);
        EXPECT_FALSE(menu->shown());
        EXPECT_TRUE(game->running);
        EXPECT_TRUE(game->paused);  // waiting for the player's key
        game->paused = false;
    }
    menu->toggleMenu();
    menu->showPage(menupages::options);
    menu->askQuit();
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_TRUE(menu->shown());
    EXPECT_EQ(menu->title(), "OPTIONS");
    EXPECT_EQ(quitCalls, 0);
}

// F4 on the Display page: the page shows the window as it is now.
TEST_F(MenuTest, TheDisplayPageFollowsFullScreenSwitchedByTheKey) {
    start();
    menu->toggleMenu();
    menu->showPage(menupages::display);
    menu->select(1);
    ASSERT_EQ(menu->items()[0].text, "Full screen (F4): on");
    platform.toggleFullScreen();  // F4
    menu->displayChanged();
    EXPECT_EQ(menu->items()[0].text, "Full screen (F4): off");
    EXPECT_EQ(menu->selected(), 1);
    menu->showPage(menupages::options);
    platform.toggleFullScreen();
    menu->displayChanged();  // another page: nothing to show
    EXPECT_EQ(menu->title(), "OPTIONS");
}

// The name box holds the player's name; Enter on an empty box says why
// nothing happens, and the next key takes the message away.
TEST_F(MenuTest, TheNameBoxHoldsTheNameAndRefusesAnEmptyOne) {
    start();
    game->playerName = "ZOE";
    menu->toggleMenu();
    menu->showPage(menupages::options);
    changeName(*menu);
    ASSERT_TRUE(menu->nameEntry());
    EXPECT_EQ(std::string(menu->box().text), "ZOE      ");
    EXPECT_EQ(menu->box().length, 3);
    type("\b\b\b\r");
    EXPECT_TRUE(menu->nameEntry());
    EXPECT_EQ(menu->nameNote(), "A name needs at least one letter");
    bool noteShown = false;
    for (const TextLine& line : layoutMenu(*menu, 800, 600).lines)
        noteShown = noteShown || line.text == menu->nameNote();
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(game->playerName, "ZOE");
    type("A");
    EXPECT_EQ(menu->nameNote(), "");
    type("L\r");
    EXPECT_FALSE(menu->nameEntry());
    EXPECT_EQ(game->playerName, "AL");
}

// The wheel moves the selection one item a step, without wrapping round.
TEST_F(MenuTest, TheWheelMovesTheSelection) {
    start();
    menu->toggleMenu();
    menu->showPage(menupages::help);
    const int last = int(menu->items().size()) - 1;
    for (int i = 0; i < last + 3; ++i)
        menu->menuMouseButton(menukeys::kWheelDown, menukeys::kButtonDown, 10, 10);
    EXPECT_EQ(menu->selected(), last);
    // The long list shows its end in a small window.
    menu->followLayout(640, 480);
    EXPECT_GT(menu->firstRow(), 0);
    menu->menuMouseButton(menukeys::kWheelUp, menukeys::kButtonDown, 10, 10);
    EXPECT_EQ(menu->selected(), last - 1);
    menu->menuMouseButton(menukeys::kWheelUp, 1, 10, 10);  // the release
    EXPECT_EQ(menu->selected(), last - 1);
    EXPECT_EQ(menu->title(), kHelpTitle);
}

TEST(LevelTitle, NamesALevelFileInWords) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {
        {"metal_maze.xml", "Metal maze"},
        {"woodland.xml", "Woodland"},
        {"a--b__c.xml", "A b c"},
        {"_edge_.xml", "Edge"},
        {"level.two.xml", "Level.two"},
        {".xml", ".xml"},
        {"sub/stone_hall.xml", "Stone hall"},
    };
    for (const auto& c : cases) EXPECT_EQ(levelTitle(c.file), c.title) << c.file;
}

// The sub-pages of Options end in an item that goes back to Options; the
// Display page offers the frame cap.
TEST_F(MenuTest, PagesUnderOptionsGoBackToOptions) {
    start();
    menu->toggleMenu();
    for (const char* page : {"Input mode", "Skill Level", "Controls", "Sound", "Display"}) {
        menu->showPage(menupages::options);
        choose(*menu, page);
        SCOPED_TRACE(menu->title());
        menu->select(menu->items().size() - 1);
        EXPECT_EQ(menu->items().back().text, "Back to Options");
        menu->menuKeyPressed(menukeys::kEnter);
        EXPECT_EQ(menu->title(), "OPTIONS");
    }
    menu->showPage(menupages::display);
    menu->select(2);
    EXPECT_EQ(menu->items()[2].text, "Frame cap: 60 a second");
    const struct {
        int step;
        const char* shown;
        long cap;
    } steps[] = {{+1, "Frame cap: 75 a second", 75},
                 {-1, "Frame cap: 60 a second", 60},
                 {-1, "Frame cap: 30 a second", 30},
                 {-1, "Frame cap: none", 0}};
    for (const auto& step : steps) {
        menu->menuSpecialKeyPressed(step.step > 0 ? menukeys::kRight : menukeys::kLeft);
        EXPECT_EQ(menu->items()[2].text, step.shown);
        EXPECT_EQ(platform.frameCap(), step.cap);
        EXPECT_EQ(menu->selected(), 2);
    }
    menu->menuKeyPressed(menukeys::kEnter);  // on round to the first
    EXPECT_EQ(platform.frameCap(), 30);
}

}  // namespace
