// The settings file (reading, writing, what a damaged file gives), the key
// bindings' rules, and the Controls, Sound and Display pages of the menu,
// over a real Game and a fake window with no GL context.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "KeyBindings.h"
#include "Menu.h"
#include "MenuLayout.h"
#include "Settings.h"
#include "SoundCues.h"
#include "UiTestSupport.h"

namespace {

Settings changedSettings() {
    Settings s;
    s.playerName = "ZOE";
    s.skill = 2;
    s.relativeInput = true;
    s.followCamera = true;
    EXPECT_EQ(s.keys.bind(GameAction::Pause, 'p').kind, BindResult::Bound);
    s.sound = {30, 90, true};
    s.display = {false, 1024, 768};
    return s;
}

TEST(SettingsFile, WrittenAndReadBackWholeAndAtomically) {
    WorkTree tree;
    const std::string path =
        settingsPath(tree.root() + "/config");  // the folder does not exist yet
    const Settings written = changedSettings();
    std::string error;
    ASSERT_TRUE(writeSettings(path, written, error)) << error;
    Settings read;
    const SettingsRead result = readSettings(path, read);
    EXPECT_EQ(result.outcome, SettingsRead::Read);
    EXPECT_TRUE(result.report(path).empty());
    EXPECT_TRUE(read == written);
    EXPECT_NE(settingsText(read).find("pause = P\n"), std::string::npos) << settingsText(read);

    // Whatever the name box took comes back as it was typed.
    for (const std::string& name :
         std::vector<std::string>{" A B ", "x;y#z", "%41=\"", "\xe9t\xe9", "a\tb"}) {
        Settings named;
        named.playerName = name;
        Settings back;
        const SettingsRead again = parseSettings(settingsText(named), back);
        EXPECT_TRUE(again.problems.empty()) << again.report("F");
        EXPECT_EQ(back.playerName, name);
    }
}

// Every row of the settings table, alone in a file with a value other than
// its default: taken, written back under its section as given, read back
// equal, and told apart from the defaults by the comparison. A key row
// takes a free key for its action.
TEST(SettingsFile, EveryRowIsWrittenAndReadBack) {
    const Settings defaults;
    const std::string defaultText = settingsText(defaults);
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(row.section + "." + row.key);
        std::string value = row.example;
        if (row.section == "keys") value = "F6";  // bound to no action by default
        ASSERT_FALSE(value.empty());
        EXPECT_NE(defaultText.find(row.key + " = "), std::string::npos);
        Settings s;
        const SettingsRead read =
            parseSettings("[" + row.section + "]\n" + row.key + " = " + value + "\n", s);
        EXPECT_EQ(read.outcome, SettingsRead::Read);
        EXPECT_TRUE(read.problems.empty()) << read.report("F");
        EXPECT_EQ(row.write(s), value);
        EXPECT_FALSE(s == defaults);
        const std::string text = settingsText(s);
        const size_t section = text.find("[" + row.section + "]\n");
        const size_t line = text.find("\n" + row.key + " = " + value + "\n");
        ASSERT_NE(section, std::string::npos);
        ASSERT_NE(line, std::string::npos) << text;
        EXPECT_LT(section, line);
        Settings back;
        EXPECT_TRUE(parseSettings(text, back).problems.empty());
        EXPECT_TRUE(back == s);
        EXPECT_EQ(settingsText(back), text);
    }
}

// Every row of the settings table reaches where it lives and comes back
// from there: given to the game and the sound (the window is made from the
// display's rows, the pacer from its frame cap), then taken from them as the
// program has it.
TEST(SettingsFile, EveryRowIsCopiedToAndFromTheRunningProgram) {
    WorkTree tree;
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(row.section + "." + row.key);
        const std::string value = row.section == "keys" ? "F6" : row.example;
        Settings s;
        parseSettings("[" + row.section + "]\n" + row.key + " = " + value + "\n", s);
        ASSERT_FALSE(s == Settings());
        SilentSoundCues sound;
        Game game(sound, tree.folders());
        FakePlatform platform;
        const LiveSettings live{game, sound, platform};
        EXPECT_TRUE(captureSettings(live) == Settings());
        applySettings(live, s);
        platform.setDisplay(s.display);
        platform.setFrameCap(s.frameCap);
        EXPECT_TRUE(captureSettings(live) == s) << settingsText(captureSettings(live));
    }
}

TEST(SettingsFile, MissingEmptyOrNoTextGivesTheDefaultsAndOneLine) {
    const Settings defaults;
    const struct {
        const char* what;
        std::string text;
        SettingsRead::Outcome outcome;
        const char* line;  // part of the line for standard error
    } cases[] = {
        {"empty", "", SettingsRead::Empty, "is empty"},
        {"blank lines", "\n  \n", SettingsRead::Empty, "is empty"},
        {"binary",
         std::string("\x7f"
                     "ELF\0\0\x01",
                     7),
         SettingsRead::Read, "line 1: not text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s = changedSettings();
        const SettingsRead result = parseSettings(c.text, s);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(s == defaults);
        EXPECT_NE(result.report("F").find(c.line), std::string::npos) << result.report("F");
    }
    Settings s = changedSettings();
    const SettingsRead missing = readSettings("/nonexistent/coilquest.ini", s);
    EXPECT_EQ(missing.outcome, SettingsRead::Missing);
    EXPECT_TRUE(s == defaults);
    EXPECT_FALSE(missing.report("F").empty());
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs `check` in a child process and gives its exit code (-1: it did not
// end normally). As root, whom file permissions do not stop, the child runs
// as the unprivileged user 65534, so that they stop it as they stop a player.
int asOrdinaryUser(const std::function<int()>& check) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
                               setuid(65534) != 0 || geteuid() == 0))
            _exit(99);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file of the player's choices with lines of a later version, damaged in
// one place, read, changed once (the M key) and written back: the damage
// costs only its own line, and the settings, the unknown lines and the
// damaged line (as a comment) are all in the file written.
TEST(SettingsFile, ADamagedLineCostsOnlyItselfAndNothingIsLostOnWriting) {
    const Settings changed = changedSettings();
    std::string base = settingsText(changed) + "\n[future]\nshade = blue\n";
    base.replace(base.find("[player]\n"), 9, "[player]\ncolour = green\n");
    const struct {
        const char* what;
        std::string from, to;  // the damage: every `from` becomes `to`
        const char* problem;   // part of the line for standard error
        const char* kept;      // the damaged line, kept in the file written ("": none)
    } cases[] = {
        {"no damage", "", "", "line 4: player.colour unknown", ""},
        {"a line without '='", "[player]\n", "[player]\nskill hard\n", "no '='",
         "# not understood: skill hard\n"},
        {"an unclosed section", "[sound]\n", "[sound\n", "[sound has no ']'", ""},
        {"a byte that is not text", "[player]\n", "[player]\nnote = a\x01z\n", "not text",
         "# not understood: note = a%01z\n"},
        {"zero bytes", "[keys]\n", std::string("[keys]\n\0\0junk\n", 14), "not text",
         "# not understood: %00%00junk\n"},
        {"one key for two actions", "\n[sound]\n", "tilt_up = P\n\n[sound]\n",
         "keys.tilt_up = P (key used twice)", "# not understood: tilt_up = P\n"},
        {"a bad value after a good one", "\n[display]\n", "effects_volume = 150\n\n[display]\n",
         "sound.effects_volume = 150", "# not understood: effects_volume = 150\n"},
        {"line ends of another system", "\n", "\r\n", "player.colour unknown", ""},
        {"a byte-order mark", "#", "\xEF\xBB\xBF#", "player.colour unknown", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = base;
        for (size_t at = c.from.empty() ? std::string::npos : text.find(c.from);
             at != std::string::npos; at = text.find(c.from, at + c.to.size()))
            text.replace(at, c.from.size(), c.to);
        WorkTree tree;
        const std::string path = settingsPath(tree.root() + "/config");
        writeFile(path, text);

        SettingsStore store;
        EXPECT_EQ(store.load(path).outcome, SettingsRead::Read);
        EXPECT_EQ(settingsText(store.settings()), settingsText(changed));
        EXPECT_NE(store.problem().find("not taken"), std::string::npos) << store.problem();
        EXPECT_NE(store.problem().find(path), std::string::npos) << store.problem();
        const std::string report = store.lastRead().report(path);
        EXPECT_NE(report.find(c.problem), std::string::npos) << report;
        EXPECT_EQ(report.find('\n'), std::string::npos) << report;

        Settings now = store.settings();
        now.sound.muted = !now.sound.muted;
        store.markChanged();
        ASSERT_TRUE(store.save(now)) << store.writeError();
        const std::string written = fileText(path);
        Settings back;
        std::vector<KeptLine> kept;
        EXPECT_EQ(readSettings(path, back, kept).outcome, SettingsRead::Read);
        EXPECT_EQ(settingsText(back), settingsText(now));
        const size_t player = written.find("[player]\n"), keys = written.find("[keys]\n");
        const size_t colour = written.find("\ncolour = green\n");
        EXPECT_TRUE(player < colour && colour < keys) << written;
        EXPECT_NE(written.find("\n[future]\nshade = blue\n"), std::string::npos) << written;
        if (*c.kept) {
            EXPECT_NE(written.find(c.kept), std::string::npos) << written;
        }
        // Written again as read, the file stays as it is.
        EXPECT_EQ(settingsText(back, kept), written);
    }
}

// A file that is there but cannot be read is said to be so, and the first
// change does not replace it with the defaults.
TEST(SettingsFile, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    WorkTree tree;
    chmod(tree.root().c_str(), 0755);  // the ordinary user's way in
    const std::string path = settingsPath(tree.root() + "/config");
    std::filesystem::create_directories(path);  // a folder in the file's place
    SettingsStore store;
    const SettingsRead read = store.load(path);
    EXPECT_EQ(read.outcome, SettingsRead::Unreadable);
    EXPECT_NE(read.report(path).find("cannot be read (a folder is in its place)"),
              std::string::npos)
        << read.report(path);
    store.markChanged();
    EXPECT_FALSE(store.save(changedSettings()));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_NE(store.problem().find("cannot be read"), std::string::npos) << store.problem();
    EXPECT_NE(store.problem().find(path), std::string::npos) << store.problem();
    std::filesystem::remove(path);

    // Mode 000: no permission to read it.
    const std::string text = settingsText(changedSettings());
    writeFile(path, text);
    chmod((tree.root() + "/config").c_str(), 0755);
    chmod((tree.root() + "/config/coilquest").c_str(), 0755);
    chmod(path.c_str(), 0);
    const int outcome = asOrdinaryUser([&] {
        Settings s;
        const SettingsRead r = readSettings(path, s);
        return r.outcome == SettingsRead::Unreadable && r.reason == std::strerror(EACCES) ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0) << "a file without read permission was not reported as unreadable";

    // What could not be read is never written over, whoever may write it.
    SettingsRead failed;
    failed.outcome = SettingsRead::Unreadable;
    failed.reason = std::strerror(EACCES);
    SettingsStore unread;
    unread.loaded(path, failed, Settings());
    Settings muted;
    muted.sound.muted = true;
    unread.markChanged();
    EXPECT_FALSE(unread.save(muted));
    EXPECT_NE(unread.problem().find("Permission denied"), std::string::npos) << unread.problem();
    chmod(path.c_str(), 0644);
    EXPECT_EQ(fileText(path), text);
}

// A configuration folder the player may not write to: the change is not
// kept, and the Options page says so.
TEST(SettingsFile, AWriteThatFailsIsReported) {
    WorkTree tree;
    chmod(tree.root().c_str(), 0755);
    const std::string path = settingsPath(tree.root() + "/config");
    const std::string text = settingsText(changedSettings());
    writeFile(path, text);
    const std::string folder = tree.root() + "/config/coilquest";
    chmod((tree.root() + "/config").c_str(), 0755);
    chmod(folder.c_str(), 0555);
    const int outcome = asOrdinaryUser([&] {
        SettingsStore store;
        if (store.load(path).outcome != SettingsRead::Read || !store.problem().empty()) return 1;
        Settings now = store.settings();
        now.sound.muted = !now.sound.muted;
        store.markChanged();
        if (store.save(now)) return 2;
        if (store.problem() != "Settings could not be saved (Permission denied): " + path) return 3;
        return 0;
    });
    EXPECT_EQ(outcome, 0);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(fileText(path), text);
}

// Nothing is written without a mark, nor when the settings are the file's.
TEST(SettingsFile, TheFileIsWrittenOnlyWhenAChangeIsMarked) {
    WorkTree tree;
    const std::string path = settingsPath(tree.root() + "/config");
    SettingsStore store;
    EXPECT_EQ(store.load(path).outcome, SettingsRead::Missing);
    EXPECT_TRUE(store.save(changedSettings()));
    EXPECT_FALSE(tree.exists("config/coilquest/coilquest.ini"));
    store.markChanged();
    EXPECT_TRUE(store.save(Settings()));  // as the defaults it stands for
    EXPECT_FALSE(tree.exists("config/coilquest/coilquest.ini"));
    store.markChanged();
    EXPECT_TRUE(store.save(changedSettings()));
    EXPECT_FALSE(store.marked());
    EXPECT_EQ(fileText(path), settingsText(changedSettings()));
    EXPECT_EQ(store.problem(), "");
}

TEST(SettingsFile, ABadValueOrUnknownKeyKeepsOnlyThatDefault) {
    const std::string text =
        "[player]\nname = ZOE\nskill = legendary\ninput = relative\ncolour = green\n"
        "[keys]\npause = P\nmenu = F10\ntilt_up = NoSuchKey\n"
        "[sound]\neffects_volume = 150\nmusic_volume = 25\n"
        "[display]\nfullscreen = no\nwindow_width = 12\n";
    Settings s;
    const SettingsRead result = parseSettings(text, s);
    EXPECT_EQ(result.outcome, SettingsRead::Read);
    EXPECT_EQ(s.playerName, "ZOE");
    EXPECT_TRUE(s.relativeInput);
    EXPECT_EQ(s.keys.key(GameAction::Pause), 'p');
    EXPECT_EQ(s.sound.music, 25);
    EXPECT_FALSE(s.display.fullScreen);
    const Settings defaults;
    EXPECT_EQ(s.skill, defaults.skill);
    EXPECT_EQ(s.keys.key(GameAction::Menu),
              defaults.keys.key(GameAction::Menu));  // F10 is kept for Quit
    EXPECT_EQ(s.keys.key(GameAction::TiltUp), defaults.keys.key(GameAction::TiltUp));
    EXPECT_EQ(s.sound.effects, defaults.sound.effects);
    EXPECT_EQ(s.display.width, defaults.display.width);
    const std::string line = result.report("F");
    for (const char* named :
         {"skill", "colour", "menu", "tilt_up", "effects_volume", "window_width"})
        EXPECT_NE(line.find(named), std::string::npos) << named << " in: " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);

    // Two actions of one mode on one key: the file's keys are not used.
    Settings clash;
    parseSettings("[keys]\npause = W\n", clash);
    EXPECT_TRUE(clash.keys == KeyBindings());
}

TEST(KeyBindings, FreeKeysBindUsedKeysSwapOrAreRefused) {
    const int left = specialKey(100), right = specialKey(102);
    const struct {
        GameAction action;
        int key;
        BindResult::Kind kind;
        const char* message;  // part of it
        GameAction other;     // which action holds the old key afterwards
        int otherKey;
    } cases[] = {
        {GameAction::Pause, 'p', BindResult::Bound, "", GameAction::Pause, 'p'},
        // Tilt up takes S from Tilt down, which gets W.
        {GameAction::TiltUp, 's', BindResult::Swapped, "Swapped with Tilt down",
         GameAction::TiltDown, 'w'},
        // A turn and a direction are never used together: they share keys.
        {GameAction::TurnLeft, right, BindResult::Swapped, "Swapped with Relative right",
         GameAction::TurnRight, left},
        {GameAction::Menu, specialKey(10), BindResult::Refused, "F10 is kept for Quit",
         GameAction::Menu, 27},
        {GameAction::Pause, 13, BindResult::Refused, "Enter", GameAction::Pause, ' '},
        // Space would swap to Left, which is also the turn's key in the other mode's table.
        {GameAction::Left, ' ', BindResult::Refused, "Space is used by Start / pause",
         GameAction::Pause, ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(actionLabel(c.action)) + " <- " + keyName(c.key));
        KeyBindings keys;
        const BindResult result = keys.bind(c.action, c.key);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        EXPECT_EQ(keys.key(c.other), c.otherKey);
        EXPECT_TRUE(keys.consistent());
        if (c.kind != BindResult::Refused) {
            EXPECT_EQ(keys.key(c.action), c.key);
        }
    }
    for (int key : std::vector<int>{' ', 27, 'w', left, specialKey(2), specialKey(104), '7'})
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
}

// The window the file asks for never opens larger than the screen.
TEST(WindowSizes, TheFilesWindowIsMadeToFitTheScreen) {
    const struct {
        int width, height, screenWidth, screenHeight, fitWidth, fitHeight;
    } cases[] = {
        {5000, 4000, 1024, 768, 1024, 768},   {800, 600, 1024, 768, 800, 600},
        {1024, 4000, 1920, 1080, 1024, 1080}, {1920, 1080, 1920, 1080, 1920, 1080},
        {5000, 4000, 0, 0, 5000, 4000},  // the screen not known
    };
    for (const auto& c : cases) {
        for (bool fullScreen : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " on "
                                            << c.screenWidth << " x " << c.screenHeight);
            Settings s;
            parseSettings("[display]\nfullscreen = " + std::string(fullScreen ? "yes" : "no") +
                              "\nwindow_width = " + std::to_string(c.width) +
                              "\nwindow_height = " + std::to_string(c.height) + "\n",
                          s);
            const DisplayChoice fit = fitToScreen(s.display, c.screenWidth, c.screenHeight);
            EXPECT_EQ(fit, (DisplayChoice{fullScreen, c.fitWidth, c.fitHeight}));
        }
    }
}

TEST(WindowSizes, TheDesktopsOwnSizeIsOfferedAndNothingLarger) {
    const auto sizes = windowSizes(1366, 768);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(1366, 768)), sizes.end());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(800, 600)), sizes.end());
    for (const auto& [w, h] : sizes) EXPECT_TRUE(w <= 1366 && h <= 768) << w << "x" << h;
}

class SettingsPagesTest : public MenuFixture<> {
protected:
    void SetUp() override {
        makeGameAndMenu();
        menu->setSettingsFile("/home/u/.config/coilquest/coilquest.ini", "");
        menu->toggleMenu();
    }
    // Selects the item with `text` at the start and presses Enter.
    void choose(const std::string& start) {
        for (size_t i = 0; i < menu->items().size(); ++i)
            if (menu->items()[i].text.rfind(start, 0) == 0) {
                menu->select(i);
                menu->menuKeyPressed(menukeys::kEnter);
                return;
            }
        FAIL() << "no item " << start;
    }
    std::string itemText(int i) const { return menu->items()[size_t(i)].text; }
};

TEST_F(SettingsPagesTest, OptionsSayWhereTheSettingsAreKept) {
    choose("Options");
    EXPECT_EQ(menu->footer(), "Settings: /home/u/.config/coilquest/coilquest.ini");
    choose("Main Menu");
    EXPECT_EQ(menu->footer(), "");
    // What went wrong with the file, in its place.
    const std::string problem = "Settings could not be saved (Permission denied): /home/u/x.ini";
    menu->setSettingsFile("/home/u/.config/coilquest/coilquest.ini", problem);
    choose("Options");
    EXPECT_EQ(menu->footer(), problem);
}

TEST_F(SettingsPagesTest, ControlsRebindSwapRefuseAndRestore) {
    choose("Options");
    choose("Controls");
    EXPECT_EQ(menu->title(), "CONTROLS");
    EXPECT_EQ(itemText(0), "Relative left: Left");
    EXPECT_EQ(itemText(6), "Start / pause: Space");
    EXPECT_EQ(menu->items().back().text, "Back to Options");

    choose("Start / pause");  // waits for a key; the next one is taken, Enter included
    EXPECT_EQ(menu->capturing(), int(GameAction::Pause));
    menu->menuKeyPressed('P');
    EXPECT_EQ(menu->capturing(), -1);
    EXPECT_EQ(itemText(6), "Start / pause: P");
    EXPECT_EQ(menu->selected(), 6);
    EXPECT_EQ(game->keys.key(GameAction::Pause), 'p');

    choose("Tilt up");
    menu->menuKeyPressed('s');
    EXPECT_EQ(menu->footer(), "Swapped with Tilt down");
    EXPECT_EQ(itemText(9), "Tilt up: S");
    EXPECT_EQ(itemText(10), "Tilt down: W");

    choose("Menu");
    menu->menuSpecialKeyPressed(10);  // F10
    EXPECT_EQ(menu->footer(), "Refused: F10 is kept for Quit");
    EXPECT_EQ(game->keys.key(GameAction::Menu), 27);

    choose("Camera left");
    menu->menuKeyPressed(27);  // Escape keeps the key
    EXPECT_EQ(game->keys.key(GameAction::CameraLeft), 'a');
    EXPECT_EQ(menu->title(), "CONTROLS");

    // Sixteen rows do not fit in a 640 x 480 window: the list scrolls so that
    // the selected row shows, and the pointer finds it where it is drawn.
    platform.width = 640;
    platform.height = 480;
    menu->select(15);  // "Back to Options"
    const MenuScreen screen = layoutMenu(*menu, 640, 480);
    menu->followLayout(640, 480);
    EXPECT_GT(screen.firstRow, 0);
    int found = 0;
    for (const TextLine& line : screen.lines)
        if (line.item == 15 && line.text == "Back to Options") {
            EXPECT_EQ(menu->itemAt(line.x + 4, 480 - 1 - (line.y + 8)), 15);
            ++found;
        }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(menu->itemAt(320, 480 - 1 - (screen.lines.front().y + 8)), -1);  // the title

    choose("Restore defaults");
    EXPECT_TRUE(game->keys == KeyBindings());
    EXPECT_EQ(itemText(6), "Start / pause: Space");
}

TEST_F(SettingsPagesTest, SoundPageSetsVolumesAndMute) {
    choose("Options");
    choose("Sound");
    EXPECT_EQ(menu->title(), "SOUND");
    EXPECT_EQ(itemText(0), "Effects volume: 80%");
    menu->menuSpecialKeyPressed(menukeys::kLeft);
    menu->menuSpecialKeyPressed(menukeys::kLeft);
    EXPECT_EQ(sound.levels().effects, 60);
    EXPECT_EQ(itemText(0), "Effects volume: 60%");
    menu->menuSpecialKeyPressed(menukeys::kDown);
    for (int i = 0; i < 5; ++i) menu->menuSpecialKeyPressed(menukeys::kRight);
    EXPECT_EQ(sound.levels().music, 100);    // no further than full
    menu->menuKeyPressed(menukeys::kEnter);  // Enter wraps round to silent
    EXPECT_EQ(sound.levels().music, 0);
    EXPECT_EQ(menu->selected(), 1);
    choose("Mute");
    EXPECT_TRUE(sound.levels().muted);
    EXPECT_EQ(itemText(2), "Mute (M): on");
    menu->toggleMute();  // the M key
    EXPECT_FALSE(sound.levels().muted);
    EXPECT_EQ(itemText(2), "Mute (M): off");
}

TEST_F(SettingsPagesTest, DisplayPageChoosesFullScreenOrAWindowSize) {
    choose("Options");
    choose("Display");
    EXPECT_EQ(menu->title(), "DISPLAY");
    EXPECT_EQ(itemText(0), "Full screen (F4): on");
    EXPECT_EQ(itemText(1), "Window size: 800 x 600");
    menu->menuSpecialKeyPressed(menukeys::kDown);
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        menu->menuSpecialKeyPressed(menukeys::kRight);
        seen.push_back(itemText(1));
    }
    EXPECT_FALSE(platform.display().fullScreen);  // a size is a window's
    EXPECT_EQ(itemText(0), "Full screen (F4): off");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Window size: 1280 x 1024"),
              seen.end());  // the desktop's
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "Window size: 1920 x 1080"),
              seen.end());  // larger than it
    menu->menuSpecialKeyPressed(menukeys::kUp);
    menu->menuKeyPressed(menukeys::kEnter);
    EXPECT_TRUE(platform.display().fullScreen);
}

}  // namespace

// The settings file is written when a change marked it: every item that
// changes a setting kept in the file marks it where it makes the change,
// and going through the pages marks nothing. Whatever a case does, a
// setting that differs afterwards was marked.
TEST_F(SettingsPagesTest, EveryChangeOfAKeptSettingMarksTheFile) {
    int marks = 0;
    menu->settingsChanged = [&] { ++marks; };
    const LiveSettings live{*game, sound, platform};
    const struct {
        const char* name;
        std::vector<const char*> items;  // chosen in turn from the main menu
        std::function<void(Menu&)> then;
        bool marked;
    } cases[] = {
        {"pages only", {"Options", "Sound", "Back to Options", "Display"}, nullptr, false},
        {"help and high scores", {"Help", "Main Menu", "Hi-Scores"}, nullptr, false},
        {"skill", {"Options", "Skill Level", "Hard"}, nullptr, true},
        {"input mode", {"Options", "Input mode", "Relative"}, nullptr, true},
        {"effects volume", {"Options", "Sound", "Effects volume"}, nullptr, true},
        {"music volume, Left",
         {"Options", "Sound"},
         [](Menu& m) {
             m.select(1);
             m.menuSpecialKeyPressed(menukeys::kLeft);
         },
         true},
        {"mute item", {"Options", "Sound", "Mute"}, nullptr, true},
        {"mute key", {}, [](Menu& m) { m.toggleMute(); }, true},
        {"full screen", {"Options", "Display", "Full screen"}, nullptr, true},
        {"window size, Right",
         {"Options", "Display"},
         [](Menu& m) {
             m.select(1);
             m.menuSpecialKeyPressed(menukeys::kRight);
         },
         true},
        {"frame cap", {"Options", "Display", "Frame cap"}, nullptr, true},
        {"a key",
         {"Options", "Controls", "Start / pause"},
         [](Menu& m) { m.menuKeyPressed('p'); },
         true},
        {"a key kept (Escape)",
         {"Options", "Controls", "Start / pause"},
         [](Menu& m) { m.menuKeyPressed(menukeys::kEscape); },
         false},
        {"a key refused (F10)",
         {"Options", "Controls", "Start / pause"},
         [](Menu& m) { m.menuSpecialKeyPressed(10); },
         false},
        {"keys restored", {"Options", "Controls", "Restore defaults"}, nullptr, true},
        {"player name",
         {"Options"},
         [](Menu& m) {
             changeName(m);
             for (unsigned char key : std::string("ZED\r")) m.menuKeyPressed(key);
         },
         true},
        {"name box left",
         {"Options"},
         [](Menu& m) {
             changeName(m);
             for (unsigned char key : std::string("ZED\x1b")) m.menuKeyPressed(key);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu->buildMainMenu();
        marks = 0;
        const Settings before = captureSettings(live);
        for (const char* item : c.items) choose(item);
        if (c.then) c.then(*menu);
        EXPECT_EQ(marks > 0, c.marked);
        if (captureSettings(live) != before) EXPECT_GT(marks, 0);
    }
}

// The follow camera's key is the game's: the game reports the change.
TEST_F(SettingsPagesTest, TheCameraKeyReportsASettingChanged) {
    game->takeEvents();
    const bool before = game->followCamera;
    game->specialKeyPressed(game->keys.key(GameAction::Camera) - specialKey(0));
    EXPECT_NE(game->followCamera, before);
    const std::vector<GameEvent> events = game->takeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), GameEvent{GameEventType::SettingChanged}),
              events.end());
}
