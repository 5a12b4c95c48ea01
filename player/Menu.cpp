#include "Menu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "Game.h"
#include "MenuLayout.h"
#include "Platform.h"
#include "SkillTable.h"
#include "SoundCues.h"
#include "TextFormat.h"
#include "menu/MenuPages.h"

namespace {

using C = MenuCommand;

constexpr int kVolumeStep = 10;

}  // namespace

std::string shortLevelName(const std::string& fileName) {
    std::string name;
    size_t i = 0;
    while (i < fileName.size() && fileName[i] != '.' && name.size() < 14) name += fileName[i++];
    if (name.size() == 14 && (i >= fileName.size() || fileName[i] != '.'))
        return name.substr(0, 12) + "..";
    return name;
}

const std::vector<long>& frameCaps() {
    static const std::vector<long> caps = {30, 60, 75, 120, 144, 0};
    return caps;
}

std::string levelTitle(const std::string& fileName) {
    std::string name = fileName;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::string extension = ".xml";
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.erase(name.size() - extension.size());
    std::string title;
    for (char c : name) {
        const bool gap = c == '_' || c == '-' || c == ' ';
        // Runs of separators become one blank; none at either end.
        if (gap) {
            if (!title.empty() && title.back() != ' ') title += ' ';
        } else {
            title += c;
        }
    }
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.empty()) return fileName;
    title[0] = char(std::toupper((unsigned char)title[0]));
    return title;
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
    if (!shown)
        openOn(menupages::mainMenu);
    else
        close(true);  // the game waits for the player's own key after the menu
}

void Menu::openOn(MenuPageBuilder page) {
    sound_.play(Cue::MenuOpen);
    platform_.showCursor(true);
    stack_.clear();
    showPage(page);
    nameEntry = false;
    ready = true;
    shown = true;
    centrePointer();
}

void Menu::close(bool pauseGame) {
    if (shown && game_.running) {
        if (pauseGame) game_.pause();
        sound_.play(Cue::MenuClose);
        platform_.showCursor(false);
        shown = false;
        pendingCommands.clear();
    }
    centrePointer();
}

void Menu::centrePointer() {
    warpedX_ = platform_.windowWidth() / 2;
    warpedY_ = platform_.windowHeight() / 2;
    platform_.warpPointer(warpedX_, warpedY_);
}

void Menu::askQuit() {
    if (!shown)
        openOn(menupages::quitQuestion);  // No goes straight back to the game
    else
        showPage(menupages::quitQuestion);
}

void Menu::displayChanged() {
    if (shown && onPage(menupages::display)) refreshPage();
}

void Menu::buildMainMenu() {
    stack_.clear();
    showPage(menupages::mainMenu);
    nameEntry = false;
    ready = true;
}

void Menu::showPage(MenuPageBuilder page) {
    const MenuPageView view = page(context());
    // The page and the pages it goes back to, down to one open already.
    std::vector<MenuPageBuilder> chain = {page};
    for (MenuPageBuilder under = view.under;
         under && std::find(stack_.begin(), stack_.end(), chain.front()) == stack_.end();
         under = under(context()).under)
        chain.insert(chain.begin(), under);
    const auto at = std::find(stack_.begin(), stack_.end(), chain.front());
    if (at != stack_.end()) {
        stack_.erase(at, stack_.end());
    } else if (view.under) {
        stack_.clear();  // a page whose way back is its own
    }
    stack_.insert(stack_.end(), chain.begin(), chain.end());
    setMenu(view.title, view.items);
    footer = view.footer;
    selected = int16_t(view.selected);
    levelFileNames = view.levelFileNames;
}

void Menu::refreshPage() {
    if (stack_.empty()) return;
    const int keep = selected;
    const MenuPageView view = stack_.back()(context());
    setMenu(view.title, view.items);
    selected = int16_t(keep);
}

bool Menu::onPage(MenuPageBuilder page) const {
    return !stack_.empty() && stack_.back() == page;
}

MenuContext Menu::context() const {
    return {game_, sound_, platform_, settingsPath, settingsProblem};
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

void Menu::listLevels() {
    showPage(menupages::levelChooser);
    if (levelFileNames.empty()) std::fprintf(stderr, "No *.xml files in 'Levels' directory!\n");
}

void Menu::menuCommand(MenuCommand command) {
    ready = false;
    switch (command) {
        case C::NoAction:
            break;
        case C::Quit:
            // A game in progress is not lost on one key: the menu asks first.
            if (game_.running) {
                askQuit();
                break;
            }
            if (quitAction) quitAction();
            break;
        case C::ConfirmQuit:
            if (quitAction) quitAction();
            break;
        case C::NewGame:
            if (game_.hasCampaign() && game_.playerName.empty()) {
                openNameBox();
                pendingCommands.push_back(C::NewGame);
                return;  // ready once the name is entered
            }
            // A campaign level that cannot be read asks to quit; the menu then
            // stays. Without a campaign the game says so and the page shows it.
            if (game_.startGame(true))
                toggleMenu();
            else if (!game_.hasCampaign())
                showPage(menupages::noCampaign);
            break;
        case C::ChangePlayerName:
            openNameBox();
            pendingCommands.push_back(C::Options);
            return;
        case C::EndGame:
            showPage(menupages::endGameQuestion);
            break;
        case C::ConfirmEndGame:
            game_.endGame();
            buildMainMenu();
            break;
        case C::Training:
            listLevels();
            break;
        case C::ResumeGame:
            // The game goes on in the state it had when the menu opened.
            close(false);
            break;
        case C::Back:
            back();
            break;
        case C::MainMenu:
            buildMainMenu();
            break;
        case C::HiScores:
            showPage(menupages::highScores);
            break;
        case C::SkillLevel:
            showPage(menupages::skill);
            break;
        case C::Options:
            showPage(menupages::options);
            break;
        case C::Controls:
            showPage(menupages::controls);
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
            refreshPage();
            selected = kGameActionCount;
            footer = "Keys restored";
            break;
        case C::Sound:
            showPage(menupages::sound);
            break;
        case C::EffectsVolume:
        case C::MusicVolume:
        case C::Mute:
        case C::FullScreen:
        case C::WindowSize:
        case C::FrameCap:
            adjust(+1, true);  // Enter steps the value on, round to the first
            break;
        case C::Display:
            showPage(menupages::display);
            break;
        case C::Help:
            showPage(menupages::help);
            break;
        case C::InputMode:
            showPage(menupages::inputMode);
            break;
        case C::OpenPage:
            if (selected >= 0 && size_t(selected) < items.size() && items[size_t(selected)].opens)
                showPage(items[size_t(selected)].opens);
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
            if (selected == SkillTable::kCount - 1) sound_.play(Cue::Nightmare);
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
            refreshPage();
            break;
        case C::MusicVolume:
            levels.music = stepVolume(levels.music);
            sound_.setLevels(levels);
            refreshPage();
            break;
        case C::Mute:
            toggleMute();
            break;
        case C::FullScreen: {
            DisplayChoice d = platform_.display();
            d.fullScreen = !d.fullScreen;
            platform_.setDisplay(d);
            refreshPage();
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
            refreshPage();
            break;
        }
        case C::FrameCap: {
            const std::vector<long>& caps = frameCaps();
            const auto found = std::find(caps.begin(), caps.end(), platform_.frameCap());
            const int n = int(caps.size());
            const int at =
                found == caps.end() ? 0 : ((int(found - caps.begin()) + step) % n + n) % n;
            platform_.setFrameCap(caps[size_t(at)]);
            refreshPage();
            break;
        }
        default:
            return;
    }
    selected = int16_t(keep);
}
