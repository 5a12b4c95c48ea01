#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameEvent.h"
#include "KeyBindings.h"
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
constexpr const char* kEndGameQuestion = "END THE GAME?";
constexpr const char* kQuitQuestion = "QUIT AND LOSE THE GAME?";
constexpr const char* kHelpTitle = "HELP";
// What the name entry page says above and below the box.
constexpr const char* kNameEntryLabel = "Choose Player Name:";
constexpr const char* kNameEntryHint = "Enter: done   Escape: back";
constexpr const char* kNameEntryPadHint = "A: done  B: erase  Up/Down: letter";

class Menu;

// What an item's action reaches: the menu and what it shows and changes.
struct MenuActionContext {
    Menu& menu;
    Game& game;
    SoundCues& sound;
    Platform& platform;
};

// An item of a page. Its kind says what the keys do with it:
//   Text        shown only (a row of the high-score list, the help page)
//   Action      Enter, A or a click runs `choose`
//   Choice      a value: Left and Right run `change` with -1 and +1, Enter
//   (Slider)    with +1 round past the last value to the first
//   KeyBinding  Enter waits for the key of `action`
// An item that changes a setting kept in the settings file says so
// (`changesSetting`): the menu marks the settings when it has run.
struct MenuItem {
    enum class Kind { Text, Action, Choice, Slider, KeyBinding };
    using Action = std::function<void(const MenuActionContext&)>;
    using Change = std::function<void(const MenuActionContext&, int step, bool wrap)>;

    MenuItem() = default;
    // Text only.
    explicit MenuItem(std::string t) : text(std::move(t)) {}
    MenuItem(std::string t, Action run) : kind(Kind::Action), text(std::move(t)), choose(run) {}
    // An item that opens `page` (menu/MenuPages.h).
    MenuItem(MenuPageBuilder page, std::string t);
    // Text with a colour square in front.
    MenuItem(std::string t, Rgb colour) : text(std::move(t)), swatch(true), swatchColour(colour) {}

    // An action that changes a setting of the file.
    static MenuItem setting(std::string text, Action run);
    // A value stepped by Left, Right and Enter; a setting of the file unless
    // `kept` is false.
    static MenuItem choice(std::string text, Change change, bool kept = true);
    static MenuItem slider(std::string text, Change change, bool kept = true);
    static MenuItem keyBinding(std::string text, GameAction action);

    Kind kind = Kind::Text;
    std::string text;
    Action choose;
    Change change;
    GameAction action = GameAction(0);  // a KeyBinding's
    bool changesSetting = false;
    // A square of this colour stands in front of the text (the help page's
    // special items).
    bool swatch = false;
    Rgb swatchColour;
};

// The menu screen's logic: a title and a column of items chosen with the
// arrow keys and Enter or with the mouse (MenuView draws it, with the splash
// picture; nothing here draws). Every item carries its own action. While
// shown the game is frozen. The menu calls the game; the game reports back
// through GameEvents, which the shell hands to gameEvent.
class Menu {
public:
    Menu(Game& game, Platform& platform, SoundCues& sound);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // What Quit does once nothing is lost by it (the shell ends the program).
    std::function<void()> quitAction;
    // A setting kept in the settings file changed (the shell marks its file).
    std::function<void()> settingsChanged;

    // What the view and the shell read.
    bool shown() const { return shown_; }
    int selected() const { return selected_; }
    // The first row of a list too long for the window that is shown
    // (followLayout keeps it so that the selected item shows).
    int firstRow() const { return firstRow_; }
    // Width over height of the banner picture (0: no banner).
    float bannerAspect() const { return bannerAspect_; }
    void setBannerAspect(float aspect) { bannerAspect_ = aspect; }
    const std::string& title() const { return title_; }
    const std::vector<MenuItem>& items() const { return items_; }
    const std::string& footer() const { return footer_; }  // a line at the bottom (empty: none)
    // Where the settings are kept and what is wrong with the file (empty:
    // nothing), shown on the Options page.
    void setSettingsFile(const std::string& path, const std::string& problem);
    // Whether no action waits for the name box to close.
    bool ready() const { return ready_; }
    // Whether an action waits to run once the name is entered.
    bool waitingForName() const { return bool(afterName_); }
    bool nameEntry() const { return nameEntry_; }
    const NameEntryBox& box() const { return box_; }
    // Why the name box did not take Enter (empty: nothing to say).
    const std::string& nameNote() const { return nameNote_; }
    // The action whose key the Controls page waits for (-1: none); every
    // key then goes to the menu, Escape keeps the old one.
    int capturing() const { return capturing_; }
    // The device the player used last (the shell tells): the prompts name
    // its keys or buttons.
    InputDevice device() const { return device_; }
    void setDevice(InputDevice device) { device_ = device; }
    // Files of the level chooser (in the game's Levels folder), in item order.
    const std::vector<std::string>& levelFileNames() const { return levelFileNames_; }
    // The blink of the name box's text cursor (the selection stays steady).
    bool blinkOn() const { return blinkOn_; }
    // The texts of the items, in order.
    std::vector<std::string> itemTexts() const;

    void toggleMenu();
    // "QUIT AND LOSE THE GAME?" over the page shown, or over the game (then
    // No and Escape go back to the game).
    void askQuit();
    // Quit: over a running game the question first.
    void quit();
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
    // Builds the page shown anew (a value changed), keeping its selection.
    void refreshPage();
    // Selects item `row` of the page.
    void select(int row);
    // Sets the line at the bottom of the page.
    void setFooter(const std::string& text) { footer_ = text; }
    // Shows the name box holding the player's name; `then` runs once a name
    // is entered (on the next menuStep), not when the box is left.
    void askName(std::function<void()> then);
    // Closes the menu over a running game, pausing it or not.
    void close(bool pauseGame);
    // The high-score list with `row` selected (0 = the highest score).
    void showHighScores(int row);
    // What the menu does about an event of the game: the menu opens at game
    // over, a new high score is shown, an unreadable campaign level quits.
    void gameEvent(const GameEvent& event);
    // The menu's share of a frame, run before it is drawn where the game's
    // other events run: an action waiting for the name runs once its turn
    // has come (true then), and the selection's blink follows the clock.
    bool menuStep();
    // Whether the next menu frame would show something new (the selection's
    // blink is due, or an action waits); input asks for frames itself.
    bool frameDue() const;

    void menuKeyPressed(unsigned char key);
    void menuSpecialKeyPressed(int key);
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
    void menuMouseButton(int button, int state, int x, int y);
    void menuMouseMotion(int x, int y);

    // Keeps the first row of a long list that the page laid out for a
    // window of width x height shows (MenuLayout moves it so that the
    // selected item shows). The shell calls it before each menu frame.
    void followLayout(int width, int height);

    // The item under window position (x, y) (GLUT's, from the top-left), or
    // -1: where the page as laid out for the window (MenuLayout) shows it.
    int itemAt(int x, int y) const;

private:
    // Opens the menu with `page` alone on the stack.
    void openOn(MenuPageBuilder page);
    void centrePointer();
    // Shows the page's title and items, nothing selected yet.
    void setMenu(const std::string& newTitle, const std::vector<MenuItem>& newItems);
    MenuContext context() const;
    MenuActionContext actionContext();
    // Runs the item's action (Enter, A, a click).
    void choose(int row);
    // Left and right on a value item change it; `wrap`: past the last value
    // comes the first (Enter).
    void adjust(int step, bool wrap = false);
    void keyCaptured(int key);
    // Returns true when the entry is finished (Enter).
    bool nameEntryKey(unsigned char key);
    void markSettings();

    Game& game_;
    Platform& platform_;
    SoundCues& sound_;
    bool shown_ = false;
    int selected_ = 0;
    int firstRow_ = 0;
    float bannerAspect_ = 2.0f;
    std::string title_;
    std::vector<MenuItem> items_;
    std::string footer_;
    std::string settingsPath_;
    std::string settingsProblem_;
    // Runs once the name box has taken a name.
    std::function<void()> afterName_;
    bool ready_ = true;
    bool nameEntry_ = false;
    NameEntryBox box_;
    std::string nameNote_;
    int capturing_ = -1;
    InputDevice device_ = InputDevice::Keyboard;
    std::vector<std::string> levelFileNames_;
    bool blinkOn_ = false;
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
