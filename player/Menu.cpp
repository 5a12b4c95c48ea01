/*
 * Keeps the menu's state as a stack of page builders, functions that are run again when their page
 * is shown or refreshed, so items carry the current values. Key, pad and mouse handlers end in
 * choose or adjust, which run the item's own function; that function may call showPage and so
 * replace title, items, footer and selection together. setMenu also drops a waiting name action,
 * so askName has to come after a page change, not before it. The game, platform and sound are held
 * by reference and must outlive the menu.
 */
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

std::string shortLevelName(const std::string& fileName) {
    std::string name;
    size_t i = 0;
    while (i < fileName.size() && fileName[i] != '.' && name.size() < 14) name += fileName[i++];
    // With 14 characters taken, a dot next means the name ended there: a 14-letter name before
    // ".xml" stays whole, while a 15-letter one shows 12 letters and "..".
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
    // The strict comparison leaves a file called just ".xml" its name, and keeps the subtraction
    // below from going under zero.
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
    // A name made of separators alone, such as "__.xml", leaves no title, so the whole argument is
    // shown; this also guarantees that title[0] exists below.
    if (title.empty()) return fileName;
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII letters,
    // hence the cast.
    title[0] = char(std::toupper((unsigned char)title[0]));
    return title;
}

std::string highScoreRow(int row, const std::string& name, int score) {
    // The arrow marks the selected row only.
    return formatText("%2d %10s    %5d punti", row, name.c_str(), score);
}

MenuItem::MenuItem(MenuPageBuilder page, std::string t)
    : kind(Kind::Action),
      text(std::move(t)),
      choose([page](const MenuActionContext& c) { c.menu.showPage(page); }) {}

MenuItem MenuItem::setting(std::string text, Action run) {
    MenuItem item(std::move(text), std::move(run));
    item.changesSetting = true;
    return item;
}

MenuItem MenuItem::choice(std::string text, Change change, bool kept) {
    MenuItem item(std::move(text));
    item.kind = Kind::Choice;
    item.change = std::move(change);
    item.changesSetting = kept;
    return item;
}

MenuItem MenuItem::slider(std::string text, Change change, bool kept) {
    MenuItem item = choice(std::move(text), std::move(change), kept);
    item.kind = Kind::Slider;
    return item;
}

MenuItem MenuItem::keyBinding(std::string text, GameAction action) {
    MenuItem item(std::move(text));
    item.kind = Kind::KeyBinding;
    item.action = action;
    item.changesSetting = true;
    return item;
}

Menu::Menu(Game& game, Platform& platform, SoundCues& sound)
    : game_(game), platform_(platform), sound_(sound) {}

void Menu::setSettingsFile(const std::string& path, const std::string& problem) {
    settingsPath_ = path;
    settingsProblem_ = problem;
}

void Menu::showHighScores(int row) {
    showPage(menupages::highScores);
    ready_ = true;
    // A row outside the list, such as the -1 for a score not stored, leaves the selection the page
    // chose.
    if (row >= 0 && row < int(items_.size())) selected_ = row;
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
            // Goes in before the page's last item, so the page must have at least one. It follows
            // showHighScores because setMenu replaces items_; a later rebuild of the page drops
            // these two rows again.
            items_.insert(items_.end() - 1,
                          {MenuItem(formatText("SCORE %d NOT STORED:", game_.score)),
                           MenuItem(game_.highScoreProblem)});
            break;
        case GameEventType::CampaignLevelUnreadable:
            quit();
            ready_ = true;
            break;
        default:
            break;
    }
}

std::vector<std::string> Menu::itemTexts() const {
    std::vector<std::string> texts;
    for (const MenuItem& item : items_) texts.push_back(item.text);
    return texts;
}

void Menu::toggleMenu() {
    if (!shown_)
        openOn(menupages::mainMenu);
    else
        close(true);  // the game waits for the player's own key after the menu
}

void Menu::openOn(MenuPageBuilder page) {
    sound_.play(Cue::MenuOpen);
    platform_.showCursor(true);
    stack_.clear();
    showPage(page);
    // setMenu drops the action waiting for a name but leaves the name box up, so the box is hidden
    // here.
    nameEntry_ = false;
    ready_ = true;
    shown_ = true;
    centrePointer();
}

void Menu::close(bool pauseGame) {
    // Without a running game there is nothing to go back to: the menu stays open and only the
    // pointer is centred.
    if (shown_ && game_.running) {
        if (pauseGame) game_.pause();
        sound_.play(Cue::MenuClose);
        platform_.showCursor(false);
        shown_ = false;
        // Otherwise a later menuStep could still run the waiting action over the game.
        afterName_ = nullptr;
    }
    centrePointer();
}

void Menu::centrePointer() {
    // menuMouseMotion ignores a motion to exactly this point, so the warp does not change the
    // selection. In an 800 x 600 window that is (400, 300).
    warpedX_ = platform_.windowWidth() / 2;
    warpedY_ = platform_.windowHeight() / 2;
    platform_.warpPointer(warpedX_, warpedY_);
}

void Menu::askQuit() {
    if (!shown_)
        openOn(menupages::quitQuestion);  // No goes straight back to the game
    else
        showPage(menupages::quitQuestion);
}

void Menu::quit() {
    // A game in progress is not lost on one key: the menu asks first.
    if (game_.running)
        askQuit();
    else if (quitAction)
        quitAction();
}

void Menu::displayChanged() {
    if (shown_ && onPage(menupages::display)) refreshPage();
}

void Menu::buildMainMenu() {
    stack_.clear();
    showPage(menupages::mainMenu);
    nameEntry_ = false;
    ready_ = true;
}

// With A and B open, showing C that goes back to B gives the chain B, C; the stack is cut at B and
// becomes A, B, C. Showing A cuts back to A alone. A page that is not open and names no page under
// it goes on top of the stack. The builder is passed by value, as back() hands over stack_.back(),
// which the erase removes.
void Menu::showPage(MenuPageBuilder page) {
    const MenuPageView view = page(context());
    // The page and the pages it goes back to, down to one open already.
    std::vector<MenuPageBuilder> chain = {page};
    // Each step builds a page just to read what lies under it. The links must end in null or reach
    // an open page, or this loop never ends.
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
    // Comes before the fields below, since setMenu clears the footer and the selection.
    setMenu(view.title, view.items);
    footer_ = view.footer;
    selected_ = view.selected;
    levelFileNames_ = view.levelFileNames;
}

void Menu::refreshPage() {
    if (stack_.empty()) return;
    const int keep = selected_;
    const MenuPageView view = stack_.back()(context());
    // The footer stays empty after this, which is why keyCaptured writes its message after
    // refreshing. The list of level files is not renewed.
    setMenu(view.title, view.items);
    selected_ = keep;
}

bool Menu::onPage(MenuPageBuilder page) const {
    return !stack_.empty() && stack_.back() == page;
}

void Menu::select(int row) {
    if (row >= 0 && row < int(items_.size())) selected_ = row;
}

MenuContext Menu::context() const {
    return {game_, sound_, platform_, settingsPath_, settingsProblem_};
}

MenuActionContext Menu::actionContext() {
    return {*this, game_, sound_, platform_};
}

void Menu::setMenu(const std::string& newTitle, const std::vector<MenuItem>& newItems) {
    afterName_ = nullptr;
    capturing_ = -1;
    title_ = newTitle;
    items_ = newItems;
    footer_.clear();
    selected_ = 0;
    firstRow_ = 0;
}

void Menu::markSettings() {
    if (settingsChanged) settingsChanged();
}

void Menu::choose(int row) {
    if (row < 0 || size_t(row) >= items_.size()) return;
    // The page may be built anew by the action: the item is copied first.
    const MenuItem item = items_[size_t(row)];
    // If the action calls askName, afterName_ is set and the menu stays unready until Enter in the
    // name box; menuStep then runs the waiting function.
    ready_ = false;
    switch (item.kind) {
        case MenuItem::Kind::Text:
            break;
        case MenuItem::Kind::Action:
            if (item.choose) item.choose(actionContext());
            if (item.changesSetting) markSettings();
            break;
        case MenuItem::Kind::Choice:
        case MenuItem::Kind::Slider:
            // adjust works on selected_, not on row, so callers must pass the selected row; a
            // click sets selected_ first.
            adjust(+1, true);  // Enter steps the value on, round to the first
            break;
        case MenuItem::Kind::KeyBinding:
            // From here the next key goes to keyCaptured, until setMenu or that key resets this to
            // -1.
            capturing_ = int(item.action);
            footer_ =
                std::string("Press a key for ") + actionLabel(item.action) + " (Escape or B: keep)";
            break;
    }
    // An action waiting for the name box keeps the menu from being ready.
    if (!afterName_) ready_ = true;
}

void Menu::adjust(int step, bool wrap) {
    if (selected_ < 0 || size_t(selected_) >= items_.size()) return;
    // A copy, because the change may rebuild items_ and would destroy the function while it runs.
    const MenuItem item = items_[size_t(selected_)];
    if (!item.change) return;
    const int keep = selected_;
    item.change(actionContext(), step, wrap);
    if (item.changesSetting) markSettings();
    refreshPage();
    // refreshPage keeps the selection it finds, which the change may have moved; this puts back
    // the row the player was on.
    selected_ = keep;
}
