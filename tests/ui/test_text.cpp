// Text of the player: the heads-up display's lines and the two print paths.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapFont.h"
#include "Game.h"
#include "Hud.h"
#include "OffscreenGL.h"
#include "SoundCues.h"
#include "TextFormat.h"
#include "UiTestSupport.h"

// Found by argument lookup, so they live beside HudText.
bool operator==(const HudText& a, const HudText& b) {
    return a.x == b.x && a.y == b.y && a.text == b.text && a.raster == b.raster &&
           a.yellow == b.yellow && (a.raster || a.glyph == b.glyph);
}

std::ostream& operator<<(std::ostream& out, const HudText& t) {
    return out << "(" << t.x << ", " << t.y << ") '" << t.text << "'" << (t.raster ? " raster" : "")
               << (t.yellow ? " yellow" : "");
}

namespace {

HudText raster(int x, int y, const std::string& text) {
    HudText t{x, y, text};
    t.raster = true;
    return t;
}

HudText yellow(int x, int y, const std::string& text) {
    HudText t{x, y, text};
    t.yellow = true;
    return t;
}

// In an 800 x 600 window (16-pixel glyphs): the score line from (10, 10),
// broken at a " - " where it would reach the lives, which end 10 pixels
// from the right edge; the no-growth line centred above it; over them the
// paused game's message, centred 100 pixels above the bottom, its SPACE
// naming the key bound to start and pause; once the last life is lost,
// GAME OVER with the final score and the key that goes on.
TEST(HudLayout, ShowsScoreLivesAndTitleWithTheMessageWhilePaused) {
    WorkTree tree;
    SilentSoundCues sound;
    Game game(sound, tree.folders());
    const HudText title = raster(50, 580, "Coilquest v" COILQUEST_VERSION);

    const struct {
        bool paused, campaign;
        const char* message;
        int pauseKey;
        const char* name;
        int score, itemsEaten, goal, lives;
        float noGrowth;
        std::vector<HudText> lines;
    } cases[] = {
        {true,
         true,
         "...GAME OVER",
         ' ',
         "ABC",
         50,
         1,
         5,
         0,
         2.0f,
         {{10, 10, "ABC - SCORE: 50 - ITEMS: 1 - GOAL: 5"},
          {120, 40, "NO GROWTH -  2.00 seconds remaining"},
          {662, 10, "LIVES: 0"},
          title,
          yellow(328, 142, "GAME OVER"),
          {280, 121, "Final score: 50"},
          {216, 100, "Press Space to continue"}}},
        {true,
         false,
         "...GAME OVER",
         'p',
         "ABC",
         -70,
         0,
         0,
         0,
         0.0f,
         {{10, 10, "ABC - SCORE: -70"},
          {662, 10, "LIVES: 0"},
          title,
          yellow(328, 142, "GAME OVER"),
          {272, 121, "Final score: -70"},
          {248, 100, "Press P to continue"}}},
        {true,
         false,
         "YOU LOSE A LIFE!! - PRESS SPACE TO RESUME",
         'p',
         "ABC",
         10,
         0,
         0,
         2,
         0.0f,
         {{10, 10, "ABC - SCORE: 10"},
          {662, 10, "LIVES: 2"},
          title,
          yellow(104, 100, "YOU LOSE A LIFE!! - PRESS P TO RESUME")}},
        {true,
         false,
         "Press [SPACE] to start!",
         ' ',
         "ABC",
         0,
         0,
         0,
         3,
         0.0f,
         {{10, 10, "ABC - SCORE: 0"},
          {662, 10, "LIVES: 3"},
          title,
          yellow(216, 100, "Press [SPACE] to start!")}},
        // A nine-letter name and a long score would reach the lives: the
        // line breaks, its first part on top.
        {false,
         true,
         "",
         ' ',
         "ABCDEFGHI",
         12345,
         30,
         50,
         3,
         0.0f,
         {{10, 31, "ABCDEFGHI - SCORE: 12345 - ITEMS: 30"},
          {10, 10, "GOAL: 50"},
          {662, 10, "LIVES: 3"},
          title}},
        {false,
         true,
         "",
         ' ',
         "ABC",
         30,
         3,
         10,
         2,
         0.0f,
         {{10, 10, "ABC - SCORE: 30 - ITEMS: 3 - GOAL: 10"}, {662, 10, "LIVES: 2"}, title}},
        {false,
         false,
         "",
         ' ',
         "",
         -100,
         3,
         10,
         1,
         4.5f,
         {{10, 10, "SCORE: -100"},
          {120, 40, "NO GROWTH -  4.50 seconds remaining"},
          {662, 10, "LIVES: 1"},
          title}},
        {false,
         false,
         "",
         ' ',
         "ZED",
         12345,
         0,
         0,
         13,
         12.3456f,
         {{10, 10, "ZED - SCORE: 12345"},
          {120, 40, "NO GROWTH - 12.35 seconds remaining"},
          {646, 10, "LIVES: 13"},
          title}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        game.running = true;
        game.paused = c.paused;
        game.message = c.message;
        game.keys = KeyBindings();
        if (c.pauseKey != ' ') {
            ASSERT_EQ(game.keys.bind(GameAction::Pause, c.pauseKey).kind, BindResult::Bound);
        }
        game.campaign = c.campaign;
        game.playerName = c.name;
        game.score = c.score;
        game.itemsEaten = c.itemsEaten;
        game.goal = c.goal;
        game.lives = c.lives;
        game.noGrowthSeconds = c.noGrowth;
        EXPECT_EQ(hudLayout(game, 800, 600), c.lines);
    }
    // The half width is rounded down.
    game.paused = true;
    game.message = "...GAME OVER";
    game.lives = 1;
    EXPECT_EQ(hudLayout(game, 801, 601).back().x, 400 - 8 * 12);
}

// The paused game names the key that goes on; every prompt names the pad's
// A button once the gamepad was used last.
TEST(HudLayout, PromptsNameTheKeyOrTheButtonOfTheDeviceUsedLast) {
    WorkTree tree;
    SilentSoundCues sound;
    Game game(sound, tree.folders());
    const struct {
        const char* message;
        int lives;
        int pauseKey;  // ' ': the default, Space
        InputDevice device;
        const char* prompt;  // the message's last line
    } cases[] = {
        {kPausedMessage, 3, ' ', InputDevice::Keyboard, "PAUSED - Press [SPACE] to go on"},
        {kPausedMessage, 3, 'p', InputDevice::Keyboard, "PAUSED - Press [P] to go on"},
        {kPausedMessage, 3, 'p', InputDevice::Gamepad, "PAUSED - Press [A] to go on"},
        {"Press [SPACE] to start!", 3, ' ', InputDevice::Gamepad, "Press [A] to start!"},
        {"YOU LOSE A LIFE!! - PRESS SPACE TO RESUME", 2, ' ', InputDevice::Gamepad,
         "YOU LOSE A LIFE!! - PRESS A TO RESUME"},
        {"...GAME OVER", 0, ' ', InputDevice::Keyboard, "Press Space to continue"},
        {"...GAME OVER", 0, ' ', InputDevice::Gamepad, "Press A to continue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + (c.device == InputDevice::Gamepad ? " (pad)" : ""));
        game.running = true;
        game.paused = true;
        game.message = c.message;
        game.lives = c.lives;
        game.keys = KeyBindings();
        if (c.pauseKey != ' ') {
            ASSERT_EQ(game.keys.bind(GameAction::Pause, c.pauseKey).kind, BindResult::Bound);
        }
        EXPECT_EQ(hudLayout(game, 800, 600, c.device).back().text, c.prompt);
    }
}

// Each timed effect of the item table that runs has its line, centred
// above the score, one above the other in the table's order; one that has
// run out has none.
TEST(HudLayout, ListsEveryRunningTimedEffect) {
    WorkTree tree;
    SilentSoundCues sound;
    Game game(sound, tree.folders());
    game.running = true;
    std::vector<std::string> expected;
    for (size_t k = 0; k < itemKinds().size(); ++k) {
        if (!itemKinds()[k].timed) continue;
        game.effectSeconds[k] = 2.5f + float(k);
        expected.push_back(
            formatText("%s - %5.2f seconds remaining", itemKinds()[k].timedName, 2.5 + double(k)));
    }
    ASSERT_FALSE(expected.empty());
    auto shown = [&] {
        std::vector<std::pair<int, std::string>> lines;  // y, text
        for (const HudText& line : hudLayout(game, 800, 600))
            if (line.text.find("seconds remaining") != std::string::npos)
                lines.push_back({line.y, line.text});
        return lines;
    };
    const auto lines = shown();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].second, expected[i]);
        if (i > 0) {
            EXPECT_GT(lines[i].first, lines[i - 1].first);
        }
    }
    game.clearTimedEffects();
    EXPECT_TRUE(shown().empty());
}

TEST(FormatText, CutsLongTextToTheBuffer) {
    const std::string longName(300, 'n');
    const std::string text = formatText("%s!", longName.c_str());
    EXPECT_EQ(text.size(), size_t(kPrintBufferSize - 1));
    EXPECT_EQ(text, longName.substr(0, kPrintBufferSize - 1));
    EXPECT_EQ(formatText("LIVES: %i", 3), "LIVES: 3");
}

class PrintTest : public OffscreenGLTest {
protected:
    FakePlatform platform;
    BitmapFont font;
    void SetUp() override {
        OffscreenGLTest::SetUp();
        platform.width = gl().width();
        platform.height = gl().height();
        font.screen = &platform;
        setGlyphPicture(0, font, 16);  // no picture: every glyph is a solid square
    }
    bool coloured(int x, int y) {
        const auto p = gl().pixel(x, y);
        return p.r > 200 && p.g < 50 && p.b < 50;
    }
    bool black(int x, int y) {
        const auto p = gl().pixel(x, y);
        return p.r < 50 && p.g < 50 && p.b < 50;
    }
};

TEST_F(PrintTest, GlyphsAdvanceSixteenPixelsAndLongTextIsCut) {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 0, 0);
    glPrint(font, 8, 8, "AB");
    EXPECT_TRUE(coloured(9, 9));
    EXPECT_TRUE(coloured(39, 23));
    EXPECT_TRUE(black(41, 9));
    EXPECT_TRUE(black(9, 25));

    // 300 glyphs from far left: only the first 255 are drawn, the last
    // covering x = 72 to 88.
    const std::string text(300, 'x');
    glPrint(font, 8 - 16 * 250, 60, "%s", text.c_str());
    EXPECT_TRUE(coloured(80, 64));
    EXPECT_TRUE(black(96, 64));

    // The caller's state and matrices are as they were.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), identity);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), identity);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Text takes its colour whatever texture environment the last drawing left:
// a white glyph picture under GL_REPLACE would otherwise print white.
TEST_F(PrintTest, TextIsDrawnInItsColourWhateverTheTextureEnvironment) {
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    font.texture = white;
    for (GLint mode : {GL_REPLACE, GL_DECAL, GL_MODULATE}) {
        SCOPED_TRACE(mode);
        glClear(GL_COLOR_BUFFER_BIT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
        glColor3f(1, 0, 0);
        glPrint(font, 8, 8, "A");
        EXPECT_TRUE(coloured(12, 12));
        GLint after = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &after);
        EXPECT_EQ(after, mode);  // the caller's environment is left as it was
    }
    glDeleteTextures(1, &white);
}

std::vector<std::pair<int, std::vector<float>>> rasterCalls;
void recordRasterCharacter(int code) {
    std::vector<float> position(4);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position.data());
    rasterCalls.emplace_back(code, position);
}

TEST_F(PrintTest, RasterTextStartsEveryLineFourteenPixelsLower) {
    rasterCalls.clear();
    font.rasterCharacter = recordRasterCharacter;
    glRasterPrint(font, 20, 100, "%s\n%s\n\nC", "A", "B");
    ASSERT_EQ(rasterCalls.size(), 3u);
    // The projection spans 0 to size - 1 over a window of `size` pixels.
    const float scale = float(gl().width()) / float(gl().width() - 1);
    const int expectedY[] = {100, 86, 58};
    const char expectedCode[] = {'A', 'B', 'C'};
    for (size_t i = 0; i < rasterCalls.size(); ++i) {
        EXPECT_EQ(rasterCalls[i].first, expectedCode[i]);
        EXPECT_NEAR(rasterCalls[i].second[0], 20 * scale, 0.01);
        EXPECT_NEAR(rasterCalls[i].second[1], expectedY[i] * scale, 0.01);
    }
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

}  // namespace
