#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameEvent.h"
#include "PadButton.h"
#include "Palette.h"
#include "Settings.h"

class Game;
class Platform;
class SoundCues;
struct MenuContext;
struct MenuPageView;
using MenuPageBuilder = MenuPageView (*)(const MenuContext&);

// Key and mouse codes as the window system delivers them.
namespace menukeys {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kBackslash = 92;
constexpr int kLeft = 100;   // special key
constexpr int kUp = 101;     // special key
constexpr int kRight = 102;  // special key
constexpr int kDown = 103;   // special key
constexpr int kLeftButton = 0;
constexpr int kWheelUp = 3;  // freeglut's wheel, one step a press
constexpr int kWheelDown = 4;
constexpr int kButtonDown = 0;
}  // namespace menukeys

// The box in which the player types a name. It keeps its text between uses.
struct NameEntryBox {
    int x = 100;
    int y = 100;
    // The box takes exactly what the settings keep.
    int maximumLength = kPlayerNameLength;
    int length = 0;
    char text[kPlayerNameLength + 1] = "         ";
};

constexpr const char* kNoCampaignTitle = "NO CAMPAIGN FOUND!";

// What choosing a menu item does. The pages' items carry one each; their
// texts are only shown.
enum class MenuCommand {
    NoAction,  // a row of the high-score list
    NewGame,
    Training,
    Options,
    HiScores,
    Quit,
    EndGame,
    ResumeGame,
    MainMenu,
    ChangePlayerName,
    SkillLevel,
    InputMode,
    PlayLevel,        // the level chooser's selected file
    ChooseSkill,      // the selected row of the skill page
    ChooseInputMode,  // the selected row of the input mode page
    Controls,         // the key of each action
    BindKey,          // the selected action takes the next key pressed
    RestoreKeys,
    Sound,  // volumes and mute
    EffectsVolume,
    MusicVolume,
    Mute,
    Display,  // full screen or window, and the window's size
    FullScreen,
    WindowSize,
    FrameCap,        // the most frames drawn a second
    ConfirmEndGame,  // "Yes" on the question that End current Game asks
    ConfirmQuit,     // "Yes" on the question that Quit asks over a game
    Help,            // the keys and the special items
    OpenPage,        // the page the item names (MenuItem::opens)
    Back,            // the page this one was opened from (or the game)
};

constexpr const char* kEndGameQuestion = "END THE GAME?";
constexpr const char* kQuitQuestion = "QUIT AND LOSE THE GAME?";
constexpr const char* kHelpTitle = "HELP";
// What the name entry page says above and below the box.
constexpr const char* kNameEntryLabel = "Choose Player Name:";
constexpr const char* kNameEntryHint = "Enter: done   Escape: back";
constexpr const char* kNameEntryPadHint = "A: done  B: erase  Up/Down: letter";

struct MenuItem {
    MenuItem() = default;
    MenuItem(MenuCommand c, std::string t) : command(c), text(std::move(t)) {}
    // An item that opens `page` (menu/MenuPages.h).
    MenuItem(MenuPageBuilder page, std::string t)
        : command(MenuCommand::OpenPage), text(std::move(t)), opens(page) {}
    // An item with a colour square in front.
    MenuItem(MenuCommand c, std::string t, Rgb colour)
        : command(c), text(std::move(t)), swatch(true), swatchColour(colour) {}

    MenuCommand command = MenuCommand::NoAction;
    std::string text;
    // A square of this colour stands in front of the text (the help page's
    // special items).
    bool swatch = false;
    Rgb swatchColour;
    // The page an OpenPage item opens.
    MenuPageBuilder opens = nullptr;
};

// The menu screen's logic: a title and a column of items chosen with the
// arrow keys and Enter or with the mouse (MenuView draws it, with the splash
// picture; nothing here draws). Every action is addressed
// by the command of an item (menuCommand). While `shown` the game is frozen.
// The menu calls the game; the game reports back through GameEvents, which
// the shell hands to gameEvent.
class Menu {
public:
    Menu(Game& game, Platform& platform, SoundCues& sound);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    std::function<void()> quitAction;
    bool shown = false;
    int16_t selected = 0;
    // The first row of a list too long for the window that is shown; the
    // view moves it so that the selected item shows (MenuLayout).
    int firstRow = 0;
    // Width over height of the banner picture (0: no banner).
    float bannerAspect = 2.0f;
    std::string title;
    std::vector<MenuItem> items;
    std::string footer;  // a line shown at the bottom (empty: none)
    // Where the settings are kept, shown on the Options page.
    std::string settingsPath;
    // What is wrong with the settings file (empty: nothing), shown there instead.
    std::string settingsProblem;
    std::vector<MenuCommand> pendingCommands;  // the last added runs first
    bool ready = true;
    bool nameEntry = false;
    NameEntryBox box;
    // Why the name box did not take Enter (empty: nothing to say).
    std::string nameNote;
    // The device the player used last (the shell tells): the prompts name
    // its keys or buttons.
    InputDevice device = InputDevice::Keyboard;

    // Files of the level chooser (in the game's Levels folder), in item order.
    std::vector<std::string> levelFileNames;
    // The blink of the name box's text cursor (the selection stays steady).
    bool blinkOn = false;

    void toggleMenu();
    // "QUIT AND LOSE THE GAME?" over the page shown, or over the game (then
    // No and Escape go back to the game).
    void askQuit();
    // The window went to or left full screen (F4): the Display page shows it.
    void displayChanged();
    // Shows the main menu alone on the page stack.
    void buildMainMenu();
    // Shows `page` (menu/MenuPages.h): back down to it when it is open
    // already; else on top of the page it goes back to (opening that one
    // first when needed), or of the page shown.
    void showPage(MenuPageBuilder page);
    // Whether `page` is the page shown.
    bool onPage(MenuPageBuilder page) const;
    void setMenu(const std::string& newTitle, const std::vector<MenuItem>& newItems);
    void menuCommand(MenuCommand command);
    // The texts of the items, in order.
    std::vector<std::string> itemTexts() const;
    // The high-score list with `row` selected (0 = the highest score).
    void showHighScores(int row);
    // What the menu does about an event of the game: the menu opens at game
    // over, a new high score is shown, an unreadable campaign level quits.
    void gameEvent(const GameEvent& event);
    // The menu's share of a frame, run before it is drawn where the game's
    // other events run: a queued command whose turn has come is performed
    // (true then), and the selection's blink follows the clock.
    bool menuStep();
    // Whether the next menu frame would show something new (the selection's
    // blink is due, or a queued command waits); input asks for frames itself.
    bool frameDue() const;

    void menuKeyPressed(unsigned char key);
    void menuSpecialKeyPressed(int key);
    // Left and right on an item with a value (a volume, a size) change it;
    // `wrap`: past the last value comes the first (Enter).
    void adjust(int step, bool wrap = false);
    // A gamepad press while the menu is shown: directions move and change
    // values, A chooses, B goes back, Start closes the menu over a running
    // game. In the name box Up and Down change the last letter, Right adds
    // one, Left and B take one away, A and Start enter the name.
    void padPressed(PadButton button);
    // Mute on or off (the M key, anywhere but in the name box); the Sound
    // page shows the new state.
    void toggleMute();
    // Back one page: the page below on the stack, or from the main menu
    // back to the running game.
    void back();
    // The Controls page waits for the key of this action (-1: none); every
    // key then goes to the menu, Escape keeps the old one.
    int capturing = -1;
    void menuMouseButton(int button, int state, int x, int y);
    void menuMouseMotion(int x, int y);

    // Returns true when the entry is finished (Enter).
    bool nameEntryKey(NameEntryBox& entry, unsigned char key);

    // Keeps the first row of a long list that the page laid out for a
    // window of width x height shows (MenuLayout moves it so that the
    // selected item shows). The shell calls it before each menu frame.
    void followLayout(int width, int height);

    // The item under window position (x, y) (GLUT's, from the top-left), or
    // -1: where the page as laid out for the window (MenuLayout) shows it.
    int itemAt(int x, int y) const;

private:
    void listLevels();
    // Opens the menu with `page` alone on the stack.
    void openOn(MenuPageBuilder page);
    // Closes the menu over a running game, pausing it or not.
    void close(bool pauseGame);
    void centrePointer();
    // Shows the name box holding the player's name.
    void openNameBox();
    // Builds the page shown anew (a value changed), keeping its selection.
    void refreshPage();
    MenuContext context() const;
    void keyCaptured(int key);

    Game& game_;
    Platform& platform_;
    SoundCues& sound_;
    bool blinkStarted_ = false;
    int warpedX_ = -1, warpedY_ = -1;  // where the menu last put the pointer
    int blinkTime_ = 0;
    // The pages opened, the one shown last; Back goes to the one below.
    std::vector<MenuPageBuilder> stack_;
};

// Where a gamepad press goes: to the menu while it is shown; otherwise Start
// opens the menu and the rest go to the game.
void routePadPress(Menu& menu, Game& game, PadButton button);

// The level chooser's text for a level file name: the name before its first
// ".", at most 14 characters; a longer name shows its first 12 and "..".
std::string shortLevelName(const std::string& fileName);

// The frame caps the Display page offers, in the order Right goes (0: none).
const std::vector<long>& frameCaps();

// The level chooser's title for a level file: its name without the ".xml",
// in words ("metal_maze.xml": "Metal maze"); the file itself holds no title.
std::string levelTitle(const std::string& fileName);

// A high-score row as the list shows it (row counted from 1).
std::string highScoreRow(int row, const std::string& name, int score);
