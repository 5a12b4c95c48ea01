#include "Menu.h"

#include <glob.h>

#include <cstdio>
#include <cstring>
#include <algorithm>

#include "BitmapFont.h"
#include "Game.h"
#include "Platform.h"
#include "SoundCues.h"

#ifndef GL_TEXTURE_CUBE_MAP
#define GL_TEXTURE_CUBE_MAP 0x8513
#endif

namespace {

using C = MenuCommand;

const MenuItem kMainMenuItem = {C::MainMenu, "Main Menu"};
const std::vector<MenuItem> kMainMenuIdle = {
    {C::NewGame, "New Game"}, {C::Training, "Training"}, {C::Options, "Options"},
    {C::HiScores, "Hi-Scores"}, {C::Quit, "Quit"}};
const std::vector<MenuItem> kMainMenuRunning = {
    {C::EndGame, "End current Game"}, {C::ResumeGame, "Resume Game"}, {C::Options, "Options"},
    {C::HiScores, "Hi-Scores"}, {C::Quit, "Quit"}};
const std::vector<MenuItem> kInputModeItems = {{C::ChooseInputMode, "Classic (Up, Down, Left, Right)"},
                                               {C::ChooseInputMode, "Relative (Left & Right only)"},
                                               kMainMenuItem};
const std::vector<MenuItem> kSkillItems = {{C::ChooseSkill, "Easy"}, {C::ChooseSkill, "Medium"},
                                           {C::ChooseSkill, "Hard"}, {C::ChooseSkill, "Nightmare"},
                                           kMainMenuItem};
const std::vector<MenuItem> kOptionsRunning = {{C::InputMode, "Input mode"}, kMainMenuItem};
const std::vector<MenuItem> kOptionsNamed = {{C::InputMode, "Input mode"},
                                             {C::ChangePlayerName, "Change player name"},
                                             {C::SkillLevel, "Skill Level"}, kMainMenuItem};
const std::vector<MenuItem> kOptionsUnnamed = {{C::InputMode, "Input mode"}, {C::SkillLevel, "Skill Level"},
                                               kMainMenuItem};

// Builds a glyph string from picture codes and text.
std::string glyphs(unsigned char code, int count = 1) { return std::string(size_t(count), char(code)); }

}  // namespace

std::string shortLevelName(const std::string& fileName) {
    std::string name;
    size_t i = 0;
    while (i < fileName.size() && fileName[i] != '.' && name.size() < 14) name += fileName[i++];
    if (name.size() == 14 && (i >= fileName.size() || fileName[i] != '.')) return name.substr(0, 12) + "..";
    return name;
}

std::string highScoreRow(int row, const std::string& name, int score) {
    return formatText("%2d %10s    %c  %5d punti", row, name.c_str(), char(GLYPH_MARKER), score);
}

Menu::Menu(Game& game, Platform& platform, SoundCues& sound, const BitmapFont& font)
    : game_(game), platform_(platform), sound_(sound), font_(font) {}

void Menu::showHighScores(int row) {
    menuCommand(MenuCommand::HiScores);
    if (row >= 0 && row < int(items.size())) selected = int16_t(row);
}

void Menu::gameEvent(const GameEvent& event) {
    switch (event.type) {
        case GameEventType::GameOver: toggleMenu(); break;
        case GameEventType::HighScoreEntered: showHighScores(event.value); break;
        case GameEventType::HighScoreNotStored:
            // The table as kept, and under it the score that is not in it.
            showHighScores(-1);
            items.insert(items.end() - 1,
                         {{MenuCommand::NoAction, formatText("SCORE %d NOT STORED:", game_.score)},
                          {MenuCommand::NoAction, game_.highScoreProblem}});
            break;
        case GameEventType::CampaignLevelUnreadable: menuCommand(MenuCommand::Quit); break;
        default: break;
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
        sound_.play(Cue::MenuClose);
        platform_.showCursor(false);
        shown = false;
        pendingCommands.clear();
    }
    platform_.warpPointer(platform_.windowWidth() / 2, platform_.windowHeight() / 2);
}

void Menu::buildMainMenu() {
    pendingCommands.clear();  // a queued command belongs to the page it was made on
    title = "MAIN MENU";
    items = game_.running ? kMainMenuRunning : kMainMenuIdle;
    selected = 0;
    nameEntry = false;
    ready = true;
}

void Menu::setMenu(const std::string& newTitle, const std::vector<MenuItem>& newItems) {
    pendingCommands.clear();
    title = newTitle;
    items = newItems;
    selected = 0;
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
        case C::NoAction: break;
        case C::Quit:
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
            game_.endGame();
            buildMainMenu();
            break;
        case C::Training: listLevels(); break;
        case C::ResumeGame: toggleMenu(); break;
        case C::MainMenu: buildMainMenu(); break;
        case C::HiScores: listHighScores(); break;
        case C::SkillLevel:
            setMenu("SELECT YOUR SKILL", kSkillItems);
            selected = int16_t(game_.skill);
            break;
        case C::Options:
            if (game_.running)
                setMenu("Options", kOptionsRunning);
            else if (!game_.playerName.empty())
                setMenu("Options", kOptionsNamed);
            else
                setMenu("Options", kOptionsUnnamed);
            selected = 0;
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

void Menu::drawMenu() {
    if (ready && !pendingCommands.empty()) {
        const MenuCommand command = pendingCommands.back();
        pendingCommands.pop_back();
        menuCommand(command);
        return;
    }
    const int w = platform_.windowWidth();
    const int h = platform_.windowHeight();

    for (int plane = 0; plane < 4; ++plane) glDisable(GLenum(GL_CLIP_PLANE0 + plane));

    glPushAttrib(GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LIST_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, splashTexture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, h - 200);
    glTexCoord2f(1, 0);
    glVertex2i(400, h - 200);
    glTexCoord2f(1, 1);
    glVertex2i(400, h);
    glTexCoord2f(0, 1);
    glVertex2i(0, h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    const int now = platform_.elapsedMilliseconds();
    if (!blinkStarted_) {
        blinkStarted_ = true;
        blinkTime_ = now;
    }
    if (now - blinkTime_ > 200) {
        blinkOn = !blinkOn;
        blinkTime_ = now;
    }

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (nameEntry) {
        glColor3f(0.7f, 0, 0);
        glPrint(font_, w / 2 - 60, h / 2 - 30, "Choose Player Name:");
        box.x = w / 2 - 60;
        box.y = h / 2 - 60;
        drawNameEntryBox(box, blinkOn);
    } else {
        glColor3f(1, 1, 1);
        glPrint(font_, w / 2 - 60, h / 2 - 30, "%s", title.c_str());
        for (size_t i = 0; i < items.size(); ++i) {
            if (int(i) == selected && !blinkOn)
                glColor3f(1, 0, 0);
            else
                glColor3f(0.7f, 0, 0);
            glPrint(font_, w / 2 - 60, h / 2 - 60 - int(i) * (lineHeight + 5), "%c %s",
                    char(GLYPH_MARKER), items[i].text.c_str());
        }
    }
    glPopAttrib();
}

bool Menu::frameDue() const {
    if (!blinkStarted_ || (ready && !pendingCommands.empty())) return true;
    return platform_.elapsedMilliseconds() - blinkTime_ > 200;
}

void Menu::drawNameEntryBox(const NameEntryBox& entry, bool cursorVisible) {
    const int n = entry.maximumLength;
    const std::string top = glyphs(GLYPH_BOX_TOP_LEFT) + glyphs(GLYPH_BOX_TOP, n) + glyphs(GLYPH_BOX_TOP_RIGHT);
    const std::string middle =
        glyphs(GLYPH_BOX_LEFT) + std::string(entry.text, size_t(n)) + glyphs(GLYPH_BOX_RIGHT);
    const std::string bottom =
        glyphs(GLYPH_BOX_BOTTOM_LEFT) + glyphs(GLYPH_BOX_BOTTOM, n) + glyphs(GLYPH_BOX_BOTTOM_RIGHT);
    glPrint(font_, entry.x, entry.y, "%s", top.c_str());
    glPrint(font_, entry.x, entry.y - 16, "%s", middle.c_str());
    if (cursorVisible) glPrint(font_, entry.x + (entry.length + 1) * 16, entry.y - 16, "%c", char(GLYPH_CURSOR));
    glPrint(font_, entry.x, entry.y - 32, "%s", bottom.c_str());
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
            game_.playerName.assign(entry.text, size_t(std::min(entry.length, kPlayerNameLength)));
        return true;
    default:
        // A zero would end the box's text early; it never comes from a key.
        if (key != 0 && entry.length < entry.maximumLength) entry.text[entry.length++] = char(key);
        return false;
    }
}

void Menu::menuKeyPressed(unsigned char key) {
    if (nameEntry) {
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
    if (nameEntry || items.empty()) return;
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
    const int w = platform_.windowWidth();
    const int h = platform_.windowHeight();
    const int spacing = lineHeight + 5;
    const int r = y - (h / 2 + 40);
    if (r <= 0 || r >= int(items.size()) * spacing) return -1;
    const int i = r / spacing;
    if (x > w / 2 - 60 && x < lineHeight * (int(items[size_t(i)].text.size()) + 2) + w / 2 - 60) return i;
    return -1;
}

// While the name box is shown the items are hidden: the mouse reaches none.
void Menu::menuMouseMotion(int x, int y) {
    if (nameEntry) return;
    const int i = itemAt(x, y);
    if (i >= 0 && i != selected) {
        selected = int16_t(i);
        sound_.play(Cue::Selection);
    }
}

void Menu::menuMouseButton(int button, int state, int x, int y) {
    if (button != menukeys::kLeftButton || state != menukeys::kButtonDown || nameEntry) return;
    const int i = itemAt(x, y);
    if (i < 0) return;
    // The row under the pointer, whether or not a motion selected it first
    // (a double-click, a tap, a page opened under a still pointer).
    selected = int16_t(i);
    menuCommand(items[size_t(i)].command);
}
