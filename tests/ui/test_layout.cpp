// The menu pages and the heads-up display as laid out for windows of every
// size the game offers, without GL: every line inside the window, no two
// lines on each other, the selection plain without its blink, the banner
// centred in its own proportions; the contrast of every text colour; the
// help page's keys and item colours.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "HighScores.h"
#include "Hud.h"
#include "Item.h"
#include "Menu.h"
#include "MenuLayout.h"
#include "OffscreenGL.h"
#include "Palette.h"
#include "SoundCues.h"
#include "TextFormat.h"
#include "UiTestSupport.h"
#include "menu/MenuPages.h"

namespace {

// WCAG 2 relative luminance of a gamma-encoded colour, and the contrast
// ratio of two colours (lighter + 0.05) / (darker + 0.05).
double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const Rgb& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A plate of `plate` with opacity `alpha` over `under`, blended as GL blends.
Rgb over(const Rgb& plate, float alpha, const Rgb& under) {
    return {alpha * plate.r + (1 - alpha) * under.r, alpha * plate.g + (1 - alpha) * under.g,
            alpha * plate.b + (1 - alpha) * under.b};
}

TEST(Contrast, TheFormulaGivesTheKnownRatios) {
    const struct {
        Rgb a, b;
        double ratio;
    } cases[] = {
        {{1, 1, 1}, {0, 0, 0}, 21.0},
        {{1, 1, 1}, {1, 1, 1}, 1.0},
        {{0x76 / 255.0f, 0x76 / 255.0f, 0x76 / 255.0f},
         {1, 1, 1},
         4.54},                           // the lightest grey on white that passes
        {{0.7f, 0, 0}, {0, 0, 0}, 2.91},  // the old dark red items on black
        {{1, 0, 0}, {0.7f, 0, 0}, 1.81},  // the old blink between two reds
    };
    for (const auto& c : cases) EXPECT_NEAR(contrast(c.a, c.b), c.ratio, 0.01);
}

// Every text colour stands out at least 4.5 : 1 from what is behind it; a
// line on a plate over the level, whatever colour the level has there.
TEST(Contrast, EveryTextColourReadsOnItsBackground) {
    const Rgb levels[] = {{1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 1, 0}, {0, 1, 1}};
    for (const TextColourPair& pair : textColourPairs()) {
        double worst = 1e9;
        if (pair.plateAlpha >= 1) {
            worst = contrast(pair.text, pair.background);
        } else {
            for (const Rgb& level : levels)
                worst = std::min(
                    worst, contrast(pair.text, over(pair.background, pair.plateAlpha, level)));
        }
        std::printf("contrast %-32s %5.2f : 1\n", pair.what.c_str(), worst);
        EXPECT_GE(worst, 4.5) << pair.what;
    }
}

TEST(WrapText, BreaksAtBlanksOrAfterSlashesThenAnywhere) {
    const struct {
        const char* text;
        int columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"Classic (Up, Down, Left, Right)", 20, {"Classic (Up, Down,", "Left, Right)"}},
        {"short", 20, {"short"}},
        {"", 5, {""}},
        {"Settings: /home/someone/.config/coilquest/coilquest.ini",
         24,
         {"Settings: /home/someone/", ".config/coilquest/", "coilquest.ini"}},
        {"Start / pause: Space", 10, {"Start /", "pause:", "Space"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a    b", 3, {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapText(c.text, c.columns), c.lines) << c.text;
        for (const std::string& line : wrapText(c.text, c.columns))
            EXPECT_LE(int(line.size()), c.columns);
    }
}

TEST(GlyphSize, GrowsWithTheWindowInHalfSteps) {
    const struct {
        int w, h, glyph;
    } cases[] = {{640, 480, 16},   {800, 600, 16},   {1024, 768, 16}, {1280, 1024, 24},
                 {1920, 1080, 24}, {2560, 1440, 32}, {320, 200, 16}};
    for (const auto& c : cases) EXPECT_EQ(glyphSizeFor(c.w, c.h), c.glyph) << c.w << " x " << c.h;
}

struct Size {
    int w, h;
};
// The sizes of the Display page, and the desktops of the test machines.
const Size kSizes[] = {{640, 480},  {800, 600},   {1024, 768}, {1280, 720},
                       {1366, 768}, {1280, 1024}, {1920, 1080}};

// What is wrong with a laid-out page, or "".
std::string problems(const MenuScreen& s, const Menu& menu) {
    std::string out;
    const ScreenRect window{0, 0, s.width, s.height};
    auto inside = [&](const ScreenRect& r) {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= window.width &&
               r.y + r.height <= window.height;
    };
    if (s.banner.width > 0) {
        if (!inside(s.banner)) out += "the banner leaves the window; ";
        if (std::abs(s.banner.x * 2 + s.banner.width - s.width) > 1)
            out += "the banner is not centred; ";
        if (std::abs(float(s.banner.width) - menu.bannerAspect() * float(s.banner.height)) > 1)
            out += "the banner is out of proportion; ";
    }
    for (size_t i = 0; i < s.lines.size(); ++i) {
        const ScreenRect a = s.lines[i].rect(s.glyph);
        const std::string name = "'" + s.lines[i].text + "'";
        // Text keeps half a glyph from every edge.
        const ScreenRect page{s.glyph / 2, s.glyph / 2, s.width - s.glyph, s.height - s.glyph};
        if (a.x < page.x || a.y < page.y || a.x + a.width > page.x + page.width ||
            a.y + a.height > page.y + page.height)
            out += name + " leaves the page; ";
        if (s.banner.width > 0 && a.overlaps(s.banner)) out += name + " is on the banner; ";
        for (size_t j = i + 1; j < s.lines.size(); ++j)
            if (a.overlaps(s.lines[j].rect(s.glyph)))
                out += name + " is on '" + s.lines[j].text + "'; ";
        if (s.lines[i].item >= 0 && s.lines[i].item != menu.selected() &&
            s.selectionBar.width > 0 && a.overlaps(s.selectionBar))
            out += name + " is on the selection bar; ";
    }
    for (size_t i = 0; i < s.itemAreas.size(); ++i)
        for (size_t j = i + 1; j < s.itemAreas.size(); ++j)
            if (s.itemAreas[i].rect.overlaps(s.itemAreas[j].rect))
                out += "two items share the pointer's place; ";
    if (s.selectionBar.width > 0 && !inside(s.selectionBar))
        out += "the selection bar leaves the window; ";
    if (!menu.nameEntry()) {
        // The selected item shows, on its bar, with the marker in front.
        int markers = 0, selectedText = 0;
        for (const TextLine& line : s.lines) {
            if (line.text == std::string(1, char(GLYPH_MARKER))) {
                ++markers;
                if (line.item != menu.selected()) out += "a marker on an item not selected; ";
            } else if (line.item == menu.selected()) {
                ++selectedText;
                if (!(s.selectionBar.width > 0 && s.selectionBar.overlaps(line.rect(s.glyph))))
                    out += "the selected item is off its bar; ";
                if (!(line.colour == palette::kSelectedItem))
                    out += "the selected item is not in its colour; ";
            } else if (line.item >= 0 && !(line.colour == palette::kItem)) {
                out += "an item is not in the item colour; ";
            }
        }
        if (markers != 1) out += "not one marker; ";
        if (selectedText == 0) out += "the selected item is not shown; ";
    } else {
        const ScreenRect box{s.boxX, s.boxY - 2 * s.glyph, (menu.box().maximumLength + 2) * s.glyph,
                             3 * s.glyph};
        if (!inside(box)) out += "the name box leaves the window; ";
        for (const TextLine& line : s.lines)
            if (line.rect(s.glyph).overlaps(box)) out += "'" + line.text + "' is on the name box; ";
    }
    return out;
}

const char* const kSettingsPath =
    "/home/somebody/with/a/long/folder/.config/coilquest/coilquest.ini";

class LayoutTest : public MenuFixture<SilentSoundCues> {
protected:
    void SetUp() override {
        // Enough levels and scores to fill long pages, with long names.
        for (int i = 0; i < 14; ++i)
            tree.write("Levels/level_with_a_long_name_" + std::to_string(i) + ".xml",
                       levelXml(20, 16));
        std::string scores;
        for (int i = 0; i < 10; ++i) {
            HighScoreEntry entry("NINELETTR", -280 + 1111 * i);
            scores.append(reinterpret_cast<const char*>(&entry), sizeof entry);
        }
        tree.write("bin/high_scores.dat", scores);
        makeGameAndMenu();
        game->playerName = "NINELETTR";
        menu->setSettingsFile(kSettingsPath, "");
        menu->toggleMenu();
    }
};

// Every page of the menu: a name, and how to open it from the main menu.
struct Page {
    const char* name;
    void (*open)(Menu&, Game&);
};
const Page kPages[] = {
    {"main menu", [](Menu& m, Game&) { m.buildMainMenu(); }},
    {"main menu over a game",
     [](Menu& m, Game& g) {
         g.running = true;
         m.buildMainMenu();
     }},
    {"options", [](Menu& m, Game&) { m.showPage(menupages::options); }},
    {"options, the settings file unreadable",
     [](Menu& m, Game&) {
         m.setSettingsFile(
             kSettingsPath,
             "Settings cannot be read (a folder is in its place), changes are not saved: "
             "/home/somebody/with/a/long/folder/.config/coilquest/coilquest.ini");
         m.showPage(menupages::options);
         m.setSettingsFile(kSettingsPath, "");
     }},
    {"input mode", [](Menu& m, Game&) { m.showPage(menupages::inputMode); }},
    {"skill", [](Menu& m, Game&) { m.showPage(menupages::skill); }},
    {"controls, waiting for a key",
     [](Menu& m, Game&) {
         m.showPage(menupages::controls);
         m.select(int(GameAction::CameraRight));
         m.menuKeyPressed(menukeys::kEnter);
     }},
    {"sound", [](Menu& m, Game&) { m.showPage(menupages::sound); }},
    {"display", [](Menu& m, Game&) { m.showPage(menupages::display); }},
    {"help", [](Menu& m, Game&) { m.showPage(menupages::help); }},
    {"level chooser", [](Menu& m, Game&) { choose(m, "Training"); }},
    {"high scores, one not stored",
     [](Menu& m, Game& g) {
         g.score = 12345;
         g.highScoreProblem =
             "could not write /home/somebody/.local/share/coilquest/high_scores.dat: Permission "
             "denied";
         m.gameEvent({GameEventType::HighScoreNotStored});
     }},
    {"quit question",
     [](Menu& m, Game& g) {
         g.running = true;
         choose(m, "Quit");
     }},
    {"no campaign", [](Menu& m, Game&) { choose(m, "New Game"); }},
    {"name entry", [](Menu& m, Game&) { changeName(m); }},
};

// Every page at every size, with each of its items selected in turn (a
// long list scrolls as the selection moves, as the arrow keys move it).
TEST_F(LayoutTest, EveryPageFitsEveryWindowWithEveryItemSelected) {
    for (const Page& page : kPages) {
        for (const Size& size : kSizes) {
            SCOPED_TRACE(testing::Message() << page.name << " at " << size.w << " x " << size.h);
            game->running = false;
            menu->buildMainMenu();
            page.open(*menu, *game);
            const int count = menu->nameEntry() ? 1 : int(menu->items().size());
            std::vector<bool> shown(size_t(count), false);
            for (int i = 0; i < count; ++i) {
                menu->select(i);
                const MenuScreen screen = layoutMenu(*menu, size.w, size.h);
                menu->followLayout(size.w, size.h);  // as the shell keeps it
                const std::string found = problems(screen, *menu);
                EXPECT_EQ(found, "") << "item " << i;
                for (const TextLine& line : screen.lines)
                    if (line.item >= 0) shown[size_t(line.item)] = true;
            }
            for (int i = 0; i < count && !menu->nameEntry(); ++i)
                EXPECT_TRUE(shown[size_t(i)]) << "item " << i;
        }
    }
}

// A list longer than the window shows a window of it with marks, moving
// only as far as the selection needs; every row's text is shown whole.
TEST_F(LayoutTest, ALongListScrollsWithTheSelection) {
    choose(*menu, "Training");
    ASSERT_EQ(menu->items().size(), 15u);
    auto itemsShown = [&](const MenuScreen& s) {
        std::vector<int> items;
        for (const TextLine& line : s.lines)
            if (line.item >= 0 && line.text.size() > 1) items.push_back(line.item);
        return items;
    };
    auto has = [](const MenuScreen& s, const char* text) {
        for (const TextLine& line : s.lines)
            if (line.text == text) return true;
        return false;
    };
    MenuScreen s = layoutMenu(*menu, 640, 480);
    const std::vector<int> top = itemsShown(s);
    ASSERT_LT(top.size(), 15u);
    EXPECT_EQ(top.front(), 0);
    EXPECT_FALSE(has(s, kMoreAbove));
    EXPECT_TRUE(has(s, kMoreBelow));
    const int visible = int(top.size());

    menu->select(visible);  // one past the last shown: one row on
    s = layoutMenu(*menu, 640, 480);
    menu->followLayout(640, 480);
    EXPECT_EQ(s.firstRow, 1);
    EXPECT_TRUE(has(s, kMoreAbove));
    menu->select(2);  // shown already: nothing moves
    s = layoutMenu(*menu, 640, 480);
    EXPECT_EQ(s.firstRow, 1);
    menu->select(14);
    s = layoutMenu(*menu, 640, 480);
    EXPECT_EQ(itemsShown(s).back(), 14);
    EXPECT_FALSE(has(s, kMoreBelow));
    for (const TextLine& line : s.lines) {
        if (line.item < 0 || line.text.size() <= 1) continue;
        EXPECT_EQ(line.text, menu->items()[size_t(line.item)].text);
    }
    // A large window shows the whole list.
    s = layoutMenu(*menu, 1280, 1024);
    EXPECT_EQ(itemsShown(s).size(), 15u);
    EXPECT_FALSE(has(s, kMoreAbove) || has(s, kMoreBelow));
}

// The menu keeps the first row the layout shows (the view only draws): the
// last row selected by the keys is shown, and the pointer finds it there.
TEST_F(LayoutTest, TheMenuFollowsItsLayoutAndThePointerFindsTheRowShown) {
    choose(*menu, "Training");
    ASSERT_EQ(menu->items().size(), 15u);
    menu->menuSpecialKeyPressed(menukeys::kUp);  // round to the last row
    ASSERT_EQ(menu->selected(), 14);
    EXPECT_EQ(menu->firstRow(), 0);
    menu->followLayout(640, 480);
    const MenuScreen s = layoutMenu(*menu, 640, 480);
    EXPECT_GT(menu->firstRow(), 0);
    EXPECT_EQ(menu->firstRow(), s.firstRow);
    bool found = false;
    for (const MenuScreen::ItemArea& area : s.itemAreas)
        if (area.item == 14) {
            found = true;
            platform.width = 640;
            platform.height = 480;
            EXPECT_EQ(menu->itemAt(area.rect.x + 1, 479 - (area.rect.y + 1)), 14);
        }
    EXPECT_TRUE(found);
}

// The selection is the bar and the marker, not a blink: the page looks the
// same whatever the blink; the long items of the input mode page are whole.
TEST_F(LayoutTest, TheSelectionIsSteadyAndLongItemsAreWhole) {
    menu->showPage(menupages::inputMode);
    // The blink turns after 200 ms of the menu's clock.
    menu->menuStep();
    const MenuScreen first = layoutMenu(*menu, 800, 600);
    const bool firstBlink = menu->blinkOn();
    platform.now += 201;
    menu->menuStep();
    ASSERT_NE(menu->blinkOn(), firstBlink);
    const MenuScreen off = firstBlink ? layoutMenu(*menu, 800, 600) : first;
    const MenuScreen on = firstBlink ? first : layoutMenu(*menu, 800, 600);
    ASSERT_EQ(off.lines.size(), on.lines.size());
    for (size_t i = 0; i < off.lines.size(); ++i) {
        EXPECT_EQ(off.lines[i].text, on.lines[i].text);
        EXPECT_TRUE(off.lines[i].colour == on.lines[i].colour);
    }
    std::vector<std::string> texts;
    for (const TextLine& line : off.lines) texts.push_back(line.text);
    for (const char* whole : {"Classic (Up, Down, Left, Right)", "Relative (Left & Right only)"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), whole), texts.end()) << whole;
    // The pointer finds each item where it is drawn.
    for (const TextLine& line : off.lines) {
        if (line.item < 0) continue;
        EXPECT_EQ(menu->itemAt(line.x + 1, 600 - 1 - (line.y + off.glyph / 2)), line.item)
            << line.text;
    }
}

// The help page names the keys as they are bound, and shows each special
// item in its colour.
TEST_F(LayoutTest, HelpNamesTheBoundKeysAndTheItemColours) {
    ASSERT_EQ(game->keys.bind(GameAction::Pause, 'p').kind, BindResult::Bound);
    ASSERT_EQ(game->keys.bind(GameAction::TurnLeft, 'j').kind, BindResult::Bound);
    menu->showPage(menupages::help);
    EXPECT_EQ(menu->title(), kHelpTitle);
    const std::vector<std::string> texts = menu->itemTexts();
    for (const char* line :
         {"Start / pause: P", "Turn (Relative): J Right", "Steer (Classic): Up Down Left Right",
          "Menu, back: Escape", "Free camera: W S A D", "Mute: M", "Follow camera: F2"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    const struct {
        const char* text;
        int type;
    } specials[] = {{"Extra life", ITEM_LIFE_EXTRA},
                    {"No growth for a while", ITEM_NO_GROWTH},
                    {"Shorter snake", ITEM_DECREASE_LENGTH},
                    {"Faster snake", ITEM_INCREASE_SPEED},
                    {"Slower snake", ITEM_DECREASE_SPEED}};
    for (const auto& special : specials) {
        bool found = false;
        for (const MenuItem& item : menu->items())
            if (item.text == special.text) {
                found = true;
                EXPECT_TRUE(item.swatch);
                EXPECT_TRUE(item.swatchColour == specialItemColour(special.type)) << special.text;
            }
        EXPECT_TRUE(found) << special.text;
    }
    EXPECT_EQ(menu->items().back().text, "Main Menu");
    const MenuScreen s = layoutMenu(*menu, 1280, 1024);
    EXPECT_EQ(s.swatches.size(), 5u);
    menu->back();
    EXPECT_EQ(menu->title(), "MAIN MENU");
}

// Every special kind of the item table has its line on the help page, in
// the table's order and in its colour in play; the food has none.
TEST_F(LayoutTest, HelpListsEverySpecialItemKindOfTheTable) {
    menu->showPage(menupages::help);
    std::vector<const MenuItem*> swatches;
    for (const MenuItem& item : menu->items())
        if (item.swatch) swatches.push_back(&item);
    ASSERT_EQ(swatches.size(), specialItemKinds().size());
    for (size_t i = 0; i < swatches.size(); ++i) {
        const ItemKind& kind = specialItemKinds()[i];
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(swatches[i]->text, kind.help);
        const Rgb c = swatches[i]->swatchColour;
        EXPECT_TRUE(c.r == kind.playColour.r && c.g == kind.playColour.g &&
                    c.b == kind.playColour.b);
    }
    EXPECT_TRUE(specialItemColour(ITEM_NORMAL) == (Rgb{0, 0, 0}));
}

// The help page's colours are the ones the items are drawn in: an item of
// each type drawn offscreen shows its sign in exactly that colour.
class ItemColourTest : public OffscreenGLTest {};

TEST_F(ItemColourTest, HelpColoursAreTheColoursOfTheItemsInPlay) {
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    for (int type = ITEM_LIFE_EXTRA; type <= ITEM_DECREASE_SPEED; ++type) {
        SCOPED_TRACE(type);
        const Rgb c = specialItemColour(type);
        glClear(GL_COLOR_BUFFER_BIT);
        Item item(0, -0.5f, 0, type, true);  // its centre at the origin
        item.prepareGL();
        item.render(0);
        int same = 0;  // pixels of the sign's bar through the centre
        for (int x = 0; x < 128; ++x) {
            const auto p = gl().pixel(x, 64);
            same += std::abs(p.r - c.r * 255) <= 3 && std::abs(p.g - c.g * 255) <= 3 &&
                    std::abs(p.b - c.b * 255) <= 3;
        }
        EXPECT_GE(same, 24);
        glDeleteLists(item.sphereList, 3);
    }
}

// The heads-up display at every size: every line inside the window, none
// on another; long score lines broken where the lives would be reached.
TEST(HudFits, EveryLineInsideAndApartAtEverySize) {
    WorkTree tree;
    SilentSoundCues sound;
    Game game(sound, tree.folders());
    game.running = true;
    game.campaign = true;
    game.playerName = "NINELETTR";
    game.score = -123456;
    game.itemsEaten = 30;
    game.goal = 50;
    game.lives = 12;
    game.noGrowthSeconds = 12.5f;
    const char* messages[] = {"YOU LOSE A LIFE!! - PRESS SPACE TO RESUME",
                              "CONGRATULATIONS, YOU SURPASSED ALL STAGES!!", "[     PAUSED     ]",
                              ""};
    for (const Size& size : kSizes)
        for (const char* message : messages)
            for (int lives : {12, 0}) {
                SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << " '" << message
                                                << "' lives " << lives);
                game.paused = *message != 0;
                game.message = message;
                game.lives = lives;
                const std::vector<HudText> lines = hudLayout(game, size.w, size.h);
                std::vector<ScreenRect> rects;  // of the text (plates may touch)
                for (const HudText& line : lines) {
                    const HudPlate p = hudPlate(line);
                    const int n = int(line.text.size());
                    rects.push_back(line.raster
                                        ? ScreenRect{line.x, line.y - 4, n * kRasterGlyphWidth,
                                                     kRasterGlyphHeight}
                                        : ScreenRect{line.x, line.y, n * line.glyph, line.glyph});
                    EXPECT_GE(p.x, 0) << line.text;
                    EXPECT_GE(p.y, 0) << line.text;
                    EXPECT_LE(p.x + p.width, size.w) << line.text;
                    EXPECT_LE(p.y + p.height, size.h) << line.text;
                    if (!line.raster) {
                        EXPECT_EQ(line.glyph, glyphSizeFor(size.w, size.h));
                    }
                }
                for (size_t i = 0; i < lines.size(); ++i)
                    for (size_t j = i + 1; j < lines.size(); ++j)
                        EXPECT_FALSE(rects[i].overlaps(rects[j]))
                            << lines[i].text << " / " << lines[j].text;
            }
}

}  // namespace
