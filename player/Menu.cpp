#include "Menu.h"

#include <glob.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game.h"
#include "ItemKinds.h"
#include "MenuLayout.h"
#include "Platform.h"
#include "SoundCues.h"
#include "TextFormat.h"

namespace {

using C = MenuCommand;

const MenuItem kMainMenuItem = {C::MainMenu, "Main Menu"};
const std::vector<MenuItem> kMainMenuIdle = {{C::NewGame, "New Game"}, {C::Training, "Training"},
                                             {C::Options, "Options"},  {C::HiScores, "Hi-Scores"},
                                             {C::Help, "Help"},        {C::Quit, "Quit"}};
const std::vector<MenuItem> kMainMenuRunning = {{C::EndGame, "End current Game"},
                                                {C::ResumeGame, "Resume Game"},
                                                {C::Options, "Options"},
                                                {C::HiScores, "Hi-Scores"},
                                                {C::Help, "Help"},
                                                {C::Quit, "Quit"}};

const std::vector<MenuItem> kInputModeItems = {
    {C::ChooseInputMode, "Classic (Up, Down, Left, Right)"},
    {C::ChooseInputMode, "Relative (Left & Right only)"},
    kMainMenuItem};
const std::vector<MenuItem> kSkillItems = {{C::ChooseSkill, "Easy"},
                                           {C::ChooseSkill, "Medium"},
                                           {C::ChooseSkill, "Hard"},
                                           {C::ChooseSkill, "Nightmare"},
                                           kMainMenuItem};
const std::vector<MenuItem> kSettingsPages = {
    {C::Controls, "Controls"}, {C::Sound, "Sound"}, {C::Display, "Display"}};
const std::vector<MenuItem> kOptionsRunning = {{C::InputMode, "Input mode"}};
const std::vector<MenuItem> kOptionsNamed = {{C::InputMode, "Input mode"},
                                             {C::ChangePlayerName, "Change player name"},
                                             {C::SkillLevel, "Skill Level"}};
const std::vector<MenuItem> kOptionsUnnamed = {{C::InputMode, "Input mode"},
                                               {C::SkillLevel, "Skill Level"}};

constexpr int kVolumeStep = 10;

std::string onOff(bool on) {
    return on ? "on" : "off";
}

}  // namespace

std::string shortLevelName(const std::string& fileName) {
    std::string name;
    size_t i = 0;
    while (i < fileName.size() && fileName[i] != '.' && name.size() < 14) name += fileName[i++];
    if (name.size() == 14 && (i >= fileName.size() || fileName[i] != '.'))
        return name.substr(0, 12) + "..";
    return name;
}

std::string highScoreRow(int row, const std::string& name, int score) {
    // The arrow marks the selected row only.
    return formatText("%2d %10s    %5d punti", row, name.c_str(), score);
}

Menu::Menu(Game& game, Platform& platform, SoundCues& sound)
    : game_(game), platform_(platform), sound_(sound) {}

void Menu::showHighScores(int row) {
    menuCommand(MenuCommand::HiScores);
    if (row >= 0 && row < int(items.size())) selected = int16_t(row);
}

void Menu::gameEvent(const GameEvent& event) {
    switch (event.type) {
        case GameEventType::GameOver:
            toggleMenu();
            break;
        case GameEventType::HighScoreEntered:
            showHighScores(event.value);
            break;
        case GameEventType::HighScoreNotStored:
            // The table as kept, and under it the score that is not in it.
            showHighScores(-1);
            items.insert(items.end() - 1,
                         {{MenuCommand::NoAction, formatText("SCORE %d NOT STORED:", game_.score)},
                          {MenuCommand::NoAction, game_.highScoreProblem}});
            break;
        case GameEventType::CampaignLevelUnreadable:
            menuCommand(MenuCommand::Quit);
            break;
        default:
            break;
    }
}

std::vector<std::string> Menu::itemTexts() const {
    std::vector<std::string> texts;
    for (const MenuItem& item : items) texts.push_back(item.text);
    return texts;
}

void Menu::toggleMenu() {
    if (!shown) {
        sound_.play(Cue::MenuOpen);
        platform_.showCursor(true);
        buildMainMenu();
        shown = true;
    } else if (game_.running) {
        // The game waits for the player's own key after the menu.
        game_.pause();
        sound_.play(Cue::MenuClose);
        platform_.showCursor(false);
        shown = false;
        pendingCommands.clear();
    }
    warpedX_ = platform_.windowWidth() / 2;
    warpedY_ = platform_.windowHeight() / 2;
    platform_.warpPointer(warpedX_, warpedY_);
}

void Menu::buildMainMenu() {
    pendingCommands.clear();  // a queued command belongs to the page it was made on
    title = "MAIN MENU";
    items = game_.running ? kMainMenuRunning : kMainMenuIdle;
    footer.clear();
    firstRow = 0;
    capturing = -1;
    selected = 0;
    nameEntry = false;
    ready = true;
}

void Menu::setMenu(const std::string& newTitle, const std::vector<MenuItem>& newItems) {
    pendingCommands.clear();
    capturing = -1;
    title = newTitle;
    items = newItems;
    footer.clear();
    selected = 0;
    firstRow = 0;
}

void Menu::refuseNewGame() {
    printf("No campaign levels in '%s'!\n", game_.folders.campaignList().c_str());
    setMenu(kNoCampaignTitle, game_.running ? kMainMenuRunning : kMainMenuIdle);
}

void Menu::listLevels() {
    levelFileNames.clear();
    std::vector<MenuItem> chooser;
    const std::string folder = game_.folders.levels() + "/";
    // The folder's own name is matched as it is, whatever characters it holds.
    std::string pattern;
    for (char c : folder) {
        if (std::strchr("*?[\\", c)) pattern += '\\';
        pattern += c;
    }
    pattern += "*.xml";
    glob_t found{};
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
        const size_t prefix = folder.size();
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            const std::string name = std::string(found.gl_pathv[i]).substr(prefix);
            chooser.push_back({MenuCommand::PlayLevel, shortLevelName(name)});
            levelFileNames.push_back(name);
        }
    }
    globfree(&found);
    if (levelFileNames.empty()) printf("No *.xml files in 'Levels' directory!\n");
    chooser.push_back(kMainMenuItem);
    setMenu("LOAD LEVEL", chooser);
}

void Menu::listHighScores() {
    std::vector<MenuItem> rows;
    int row = 1;
    for (auto it = game_.highScores.rbegin(); it != game_.highScores.rend(); ++it, ++row)
        rows.push_back({MenuCommand::NoAction, highScoreRow(row, it->playerName(), it->score)});
    rows.push_back(kMainMenuItem);
    setMenu("HIGH SCORES", rows);
}

void Menu::menuCommand(MenuCommand command) {
    ready = false;
    switch (command) {
        case C::NoAction:
            break;
        case C::Quit:
            // A game in progress is not lost on one key: the menu asks first.
            if (game_.running) {
                setMenu(kQuitQuestion, {{C::ConfirmQuit, "Yes, quit"}, {C::MainMenu, "No"}});
                selected = 1;
                break;
            }
            if (quitAction) quitAction();
            break;
        case C::ConfirmQuit:
            if (quitAction) quitAction();
            break;
        case C::NewGame:
            if (!game_.hasCampaign()) {
                refuseNewGame();
            } else if (!game_.playerName.empty()) {
                // A campaign level that cannot be read asks to quit; the menu then stays.
                if (game_.startGame(true)) toggleMenu();
            } else {
                nameEntry = true;
                pendingCommands.push_back(C::NewGame);
                return;  // ready once the name is entered
            }
            break;
        case C::ChangePlayerName:
            nameEntry = true;
            pendingCommands.push_back(C::Options);
            return;
        case C::EndGame:
            setMenu(kEndGameQuestion, {{C::ConfirmEndGame, "Yes, end it"}, {C::MainMenu, "No"}});
            selected = 1;
            break;
        case C::ConfirmEndGame:
            game_.endGame();
            buildMainMenu();
            break;
        case C::Training:
            listLevels();
            break;
        case C::ResumeGame:
            toggleMenu();
            break;
        case C::MainMenu:
            buildMainMenu();
            break;
        case C::HiScores:
            listHighScores();
            break;
        case C::SkillLevel:
            setMenu("SELECT YOUR SKILL", kSkillItems);
            selected = int16_t(game_.skill);
            break;
        case C::Options: {
            std::vector<MenuItem> page = game_.running               ? kOptionsRunning
                                         : !game_.playerName.empty() ? kOptionsNamed
                                                                     : kOptionsUnnamed;
            page.insert(page.end(), kSettingsPages.begin(), kSettingsPages.end());
            page.push_back(kMainMenuItem);
            setMenu("Options", page);
            if (!settingsPath.empty()) footer = "Settings: " + settingsPath;
            selected = 0;
            break;
        }
        case C::Controls:
            showControls();
            break;
        case C::BindKey:
            if (selected >= 0 && selected < kGameActionCount) {
                capturing = selected;
                footer = std::string("Press a key for ") + actionLabel(GameAction(selected)) +
                         " (Escape or B: keep)";
            }
            break;
        case C::RestoreKeys:
            game_.keys = KeyBindings();
            showControls();
            selected = kGameActionCount;
            footer = "Keys restored";
            break;
        case C::Sound:
            showSound();
            break;
        case C::EffectsVolume:
        case C::MusicVolume:
        case C::Mute:
        case C::FullScreen:
        case C::WindowSize:
            adjust(+1, true);  // Enter steps the value on, round to the first
            break;
        case C::Display:
            showDisplay();
            break;
        case C::Help:
            showHelp();
            break;
        case C::InputMode:
            setMenu("INPUT_MODE", kInputModeItems);
            selected = game_.relativeInput ? 1 : 0;
            break;
        case C::PlayLevel:
            if (selected >= 0 && size_t(selected) < levelFileNames.size()) {
                const std::string path =
                    game_.folders.levels() + "/" + levelFileNames[size_t(selected)];
                // An unreadable file has asked the program to end; nothing starts then.
                if (game_.loadLevelFile(path.c_str()) && game_.startGame(false)) toggleMenu();
            }
            break;
        case C::ChooseSkill:
            if (selected == 3) sound_.play(Cue::Nightmare);
            game_.skill = selected;
            menuCommand(C::Options);
            break;
        case C::ChooseInputMode:
            game_.relativeInput = (selected == 1);
            menuCommand(C::Options);
            break;
    }
    ready = true;
}

void Menu::showControls() {
    std::vector<MenuItem> page;
    for (int i = 0; i < kGameActionCount; ++i)
        page.push_back({C::BindKey, std::string(actionLabel(GameAction(i))) + ": " +
                                        keyName(game_.keys.key(GameAction(i)))});
    page.push_back({C::RestoreKeys, "Restore defaults"});
    page.push_back(kMainMenuItem);
    setMenu("CONTROLS", page);
}

void Menu::showSound() {
    const SoundLevels& l = sound_.levels();
    setMenu("SOUND", {{C::EffectsVolume, "Effects volume: " + std::to_string(l.effects) + "%"},
                      {C::MusicVolume, "Music volume: " + std::to_string(l.music) + "%"},
                      {C::Mute, "Mute (M): " + onOff(l.muted)},
                      kMainMenuItem});
}

void Menu::showDisplay() {
    const DisplayChoice d = platform_.display();
    setMenu("DISPLAY", {{C::FullScreen, "Full screen (F4): " + onOff(d.fullScreen)},
                        {C::WindowSize, "Window size: " + std::to_string(d.width) + " x " +
                                            std::to_string(d.height)},
                        kMainMenuItem});
}

void Menu::showHelp() {
    const KeyBindings& keys = game_.keys;
    auto names = [&](std::initializer_list<GameAction> actions) {
        std::string text;
        for (GameAction action : actions)
            text += (text.empty() ? "" : " ") + keyName(keys.key(action));
        return text;
    };
    using A = GameAction;
    std::vector<MenuItem> page = {
        {C::NoAction, "Steer (Classic): " + names({A::Up, A::Down, A::Left, A::Right})},
        {C::NoAction, "Turn (Relative): " + names({A::TurnLeft, A::TurnRight})},
        {C::NoAction, "Start / pause: " + names({A::Pause})},
        {C::NoAction, "Menu, back: " + names({A::Menu})},
        {C::NoAction, "Follow camera: " + names({A::Camera})},
        {C::NoAction,
         "Free camera: " + names({A::TiltUp, A::TiltDown, A::CameraLeft, A::CameraRight})},
        {C::NoAction, "Mute: " + names({A::Mute})},
        {C::NoAction, "Wireframe F1, full screen F4, quit F10"},
        {C::NoAction, "Special items:"},
    };
    for (const ItemKind& special : specialItemKinds())
        page.push_back({C::NoAction, special.help, specialItemColour(special.id)});
    page.push_back(kMainMenuItem);
    setMenu(kHelpTitle, page);
}

void Menu::adjust(int step, bool wrap) {
    if (selected < 0 || size_t(selected) >= items.size()) return;
    const int keep = selected;
    const C command = items[size_t(selected)].command;
    auto stepVolume = [&](int volume) {
        // Right goes up to full, Enter round from full to silent; Left down to 0.
        if (step > 0) return (volume >= 100 && wrap) ? 0 : std::min(100, volume + kVolumeStep);
        return std::max(0, volume - kVolumeStep);
    };
    SoundLevels levels = sound_.levels();
    switch (command) {
        case C::EffectsVolume:
            levels.effects = stepVolume(levels.effects);
            sound_.setLevels(levels);
            sound_.play(Cue::Selection);  // a sample of the new loudness
            showSound();
            break;
        case C::MusicVolume:
            levels.music = stepVolume(levels.music);
            sound_.setLevels(levels);
            showSound();
            break;
        case C::Mute:
            toggleMute();
            break;
        case C::FullScreen: {
            DisplayChoice d = platform_.display();
            d.fullScreen = !d.fullScreen;
            platform_.setDisplay(d);
            showDisplay();
            break;
        }
        case C::WindowSize: {
            DisplayChoice d = platform_.display();
            const auto sizes = windowSizes(platform_.desktopWidth(), platform_.desktopHeight());
            int at = -1;
            for (size_t i = 0; i < sizes.size(); ++i)
                if (sizes[i] == std::make_pair(d.width, d.height)) at = int(i);
            const int n = int(sizes.size());
            at = at < 0 ? 0 : ((at + step) % n + n) % n;
            d.width = sizes[size_t(at)].first;
            d.height = sizes[size_t(at)].second;
            // A size is a window's: choosing one leaves full screen.
            d.fullScreen = false;
            platform_.setDisplay(d);
            showDisplay();
            break;
        }
        default:
            return;
    }
    selected = int16_t(keep);
}

namespace {
// The letters the gamepad offers in the name box, in the order Up goes.
const std::string kPadLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}  // namespace

void Menu::padPressed(PadButton button) {
    using B = PadButton;
    if (capturing >= 0) {
        if (button == B::B) keyCaptured(characterKey(menukeys::kEscape));
        return;  // a key comes from the keyboard
    }
    if (nameEntry) {
        const int n = int(kPadLetters.size());
        switch (button) {
            case B::Up:
            case B::Down: {
                if (box.length == 0) {
                    menuKeyPressed((unsigned char)kPadLetters[0]);
                    return;
                }
                char& last = box.text[box.length - 1];
                const size_t at = kPadLetters.find(last);
                const int i = at == std::string::npos ? 0 : int(at);
                last = kPadLetters[size_t(((button == B::Up ? i + 1 : i - 1) % n + n) % n)];
                return;
            }
            case B::Right:
                menuKeyPressed((unsigned char)kPadLetters[0]);
                return;
            case B::Left:
            case B::B:
                menuKeyPressed(menukeys::kBackspace);
                return;
            case B::A:
            case B::Start:
                menuKeyPressed(menukeys::kEnter);
                return;
        }
        return;
    }
    switch (button) {
        case B::Up:
            menuSpecialKeyPressed(menukeys::kUp);
            break;
        case B::Down:
            menuSpecialKeyPressed(menukeys::kDown);
            break;
        case B::Left:
            menuSpecialKeyPressed(menukeys::kLeft);
            break;
        case B::Right:
            menuSpecialKeyPressed(menukeys::kRight);
            break;
        case B::A:
            menuKeyPressed(menukeys::kEnter);
            break;
        case B::B:
            back();
            break;
        case B::Start:
            toggleMenu();
            break;
    }
}

void routePadPress(Menu& menu, Game& game, PadButton button) {
    if (menu.shown)
        menu.padPressed(button);
    else if (button == PadButton::Start)
        menu.toggleMenu();
    else
        game.padPressed(button);
}

void Menu::toggleMute() {
    SoundLevels levels = sound_.levels();
    levels.muted = !levels.muted;
    sound_.setLevels(levels);
    if (shown && title == "SOUND") {
        const int keep = selected;
        showSound();
        selected = int16_t(keep);
    }
}

void Menu::keyCaptured(int key) {
    const int action = capturing;
    capturing = -1;
    if (key == characterKey(menukeys::kEscape)) {
        footer = "Key kept";
        return;
    }
    const BindResult result = game_.keys.bind(GameAction(action), key);
    showControls();
    selected = int16_t(action);
    footer = result.kind == BindResult::Refused ? "Refused: " + result.message
             : result.kind == BindResult::Swapped
                 ? result.message
                 : std::string(actionLabel(GameAction(action))) + ": " + keyName(key);
}

void Menu::back() {
    if (capturing >= 0) return;
    if (nameEntry) {
        // The box closes with nothing entered; the page under it stays.
        nameEntry = false;
        pendingCommands.clear();
        box.length = 0;
        std::fill(std::begin(box.text), std::end(box.text) - 1, ' ');
        ready = true;
        sound_.play(Cue::Selection);
        return;
    }
    if (title == "MAIN MENU") {
        toggleMenu();  // closes over a running game only
        return;
    }
    sound_.play(Cue::Selection);
    // The pages chosen from Options go back to it, the others to the main menu.
    const bool fromOptions = title == "SELECT YOUR SKILL" || title == "INPUT_MODE" ||
                             title == "CONTROLS" || title == "SOUND" || title == "DISPLAY";
    menuCommand(fromOptions ? C::Options : C::MainMenu);
}

bool Menu::menuStep() {
    bool ran = false;
    if (ready && !pendingCommands.empty()) {
        const MenuCommand command = pendingCommands.back();
        pendingCommands.pop_back();
        menuCommand(command);
        ran = true;
    }
    const int now = platform_.elapsedMilliseconds();
    if (!blinkStarted_) {
        blinkStarted_ = true;
        blinkTime_ = now;
    }
    if (now - blinkTime_ > 200) {
        blinkOn = !blinkOn;
        blinkTime_ = now;
    }
    return ran;
}

bool Menu::frameDue() const {
    if (!blinkStarted_ || (ready && !pendingCommands.empty())) return true;
    return platform_.elapsedMilliseconds() - blinkTime_ > 200;
}

bool Menu::nameEntryKey(NameEntryBox& entry, unsigned char key) {
    using namespace menukeys;
    switch (key) {
        case kBackspace:
            if (entry.length > 0) {
                entry.length -= 1;
                entry.text[entry.length] = ' ';
            }
            return false;
        case kEscape:
        case kBackslash:
            return false;
        case kEnter:
            if (entry.length > 0)
                game_.playerName.assign(entry.text,
                                        size_t(std::min(entry.length, kPlayerNameLength)));
            return true;
        default:
            // A zero would end the box's text early; it never comes from a key.
            if (key != 0 && entry.length < entry.maximumLength)
                entry.text[entry.length++] = char(key);
            return false;
    }
}

void Menu::menuKeyPressed(unsigned char key) {
    if (capturing >= 0) {
        keyCaptured(characterKey(key));
        return;
    }
    if (nameEntry) {
        if (key == menukeys::kEscape) {
            back();
            return;
        }
        if (nameEntryKey(box, key)) {
            nameEntry = false;
            ready = true;
        }
        return;
    }
    if (key == menukeys::kEnter && selected >= 0 && size_t(selected) < items.size())
        menuCommand(items[size_t(selected)].command);
}

void Menu::menuSpecialKeyPressed(int key) {
    if (capturing >= 0) {
        keyCaptured(specialKey(key));
        return;
    }
    if (nameEntry || items.empty()) return;
    if (key == menukeys::kLeft || key == menukeys::kRight) {
        adjust(key == menukeys::kRight ? +1 : -1);
        return;
    }
    const int count = int(items.size());
    if (key == menukeys::kUp) {
        sound_.play(Cue::Selection);
        selected = int16_t(selected == 0 ? count - 1 : selected - 1);
    } else if (key == menukeys::kDown) {
        sound_.play(Cue::Selection);
        selected = int16_t((selected + 1) % count);
    }
}

int Menu::itemAt(int x, int y) const {
    const int h = platform_.windowHeight();
    const MenuScreen screen = layoutMenu(*this, platform_.windowWidth(), h);
    // GLUT counts rows from the top, the layout from the bottom.
    for (const MenuScreen::ItemArea& area : screen.itemAreas)
        if (area.rect.contains(x, h - 1 - y)) return area.item;
    return -1;
}

// While the name box is shown the items are hidden: the mouse reaches none.
void Menu::menuMouseMotion(int x, int y) {
    // The pointer put in the middle of the window by the menu itself chooses
    // nothing: the page opens with its own selection.
    if (x == warpedX_ && y == warpedY_) return;
    warpedX_ = warpedY_ = -1;
    if (nameEntry || capturing >= 0) return;
    const int i = itemAt(x, y);
    if (i >= 0 && i != selected) {
        selected = int16_t(i);
        sound_.play(Cue::Selection);
    }
}

void Menu::menuMouseButton(int button, int state, int x, int y) {
    if (button != menukeys::kLeftButton || state != menukeys::kButtonDown || nameEntry ||
        capturing >= 0)
        return;
    const int i = itemAt(x, y);
    if (i < 0) return;
    // The row under the pointer, whether or not a motion selected it first
    // (a double-click, a tap, a page opened under a still pointer).
    selected = int16_t(i);
    menuCommand(items[size_t(i)].command);
}
