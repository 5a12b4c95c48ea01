// coilquest_level: the level designer's command-line tool. It reads levels
// with the same reader as the game and the editor, checks them, prints a
// summary, draws pictures of them offscreen, plays them with the game's
// autopilot (playtest) and builds the encrypted campaign.

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Campaign.h"
#include "GameFolders.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelInfo.h"
#include "LevelPlaytest.h"
#include "LevelRender.h"

namespace {
// Printed with fputs, so a percent sign would need no doubling here. The defaults, limits and exit
// statuses in the text are typed by hand and must be changed together with the code that sets
// them, such as RenderOptions for the 800x600 size.
const char* const kHelp =
    "Usage: coilquest_level [-C DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "Reads Coilquest level files with the same reader as the game and the editor.\n"
    "\n"
    "Commands:\n"
    "  format FILE\n"
    "      Reads FILE and writes it back to standard output in the exact layout the\n"
    "      editor writes (no node added or removed).\n"
    "  check [--strict] FILE...\n"
    "      Reports, one line each with the file name, what makes a level unplayable\n"
    "      (errors) or suspicious (warnings), or 'ok'. Errors: parse errors, a missing\n"
    "      GameSettingsNode, TexturesNode, LevelGroupNode or LevelFloor, a TextureID\n"
    "      outside the texture list, the snake starting inside a wall, an initial\n"
    "      length not above 3. Warnings: missing texture or sky-box files, walls\n"
    "      and items entirely outside the floor, items outside the LevelGroupNode\n"
    "      (never in play), the snake starting outside the floor, more than 8\n"
    "      lights, unknown item types, repeated one-of-a-kind elements, characters\n"
    "      the scanner skipped.\n"
    "  info FILE\n"
    "      A short summary: floor, walls, items by type, lights, textures, sky box.\n"
    "  render FILE -o OUT.png [--plan] [--size WxH] [--time SECONDS]\n"
    "      Draws the level offscreen: the game's view at the end of its fly-in\n"
    "      (camera at (0, m, m) looking at the floor's centre, m the larger floor\n"
    "      extent), or with --plan the editor's plan view on its grid, fitted to the\n"
    "      floor. --size defaults to 800x600, --time (seconds, for animated nodes)\n"
    "      to 0. The picture format follows OUT's extension.\n"
    "  playtest FILE [--runs N] [--seconds S] [--goal G] [--seed N] [--json]\n"
    "      Plays the level headless with the game's rules and its autopilot: N runs\n"
    "      (default 20), each S seconds of game time (default 120) from its own\n"
    "      seed (N, N+1, ...; default 1), and reports the runs that reached the\n"
    "      goal (food eaten since the last crash, as a campaign counts it: the\n"
    "      campaign's goal for a campaign level, else G, default 10), the time to\n"
    "      each food item (median, worst), the crashes with their places and what\n"
    "      was hit, items never reached (food left waiting 25 s or more, special\n"
    "      items never picked up), food that found no free place or lay walled\n"
    "      off, and findings (\"a level the autopilot cannot play\": the snake\n"
    "      starts in a wall, no free place for food). --json prints one object:\n"
    "      runs, goal, goal_reached, food_eaten, food_time_median_s,\n"
    "      food_time_worst_s, food_placed, food_not_placed, food_walled_off,\n"
    "      crashes [{x, z, run, time_s, hit, node}], unreached_items [{x, z, item,\n"
    "      node, waited_s, walled_off}], findings [text], finding_nodes, unplayable,\n"
    "      food_places [[x, z]], paths [[[x, z]...]]; a node is its child indices\n"
    "      from the level's root. Exit status 0 whenever the level could be read.\n"
    "  campaign build [MANIFEST] [-o GAME.DAT] [--optional]\n"
    "      Encrypts each level listed in MANIFEST (default\n"
    "      ../Levels/campaign/campaign.txt; lines \"FILE GOAL\", FILE relative to the\n"
    "      manifest, '#' starts a comment) into FILE with the extension .dat, and\n"
    "      writes the campaign list GAME.DAT (default ../Levels/game.dat). Levels\n"
    "      with errors stop the build. Files already up to date are kept.\n"
    "      --optional: do nothing when the manifest does not exist.\n"
    "  campaign list [GAME.DAT]\n"
    "      Prints each record of the campaign list (default ../Levels/game.dat) and\n"
    "      whether its file decrypts to a level.\n"
    "\n"
    "Options:\n"
    "  -C DIR      Run as if started in DIR; all paths, on the command line and in\n"
    "              levels, are then taken from DIR.\n"
    "  -h, --help  This text.\n"
    "  --version   The tool's version.\n"
    "\n"
    "Paths inside levels (textures, sky boxes) and in the campaign list are taken\n"
    "relative to the game's bin/ folder, as the game and the editor take them. In\n"
    "a source tree that is the working directory: run the tool from bin/ (or with\n"
    "-C bin). An installed tool takes them, and its default campaign files, from\n"
    "the installed game (../share/games/coilquest beside its own folder), unless\n"
    "-C is given; files named on the command line are always taken from the\n"
    "working directory. An installed tool builds a campaign only with -o.\n"
    "\n"
    "The campaign passphrase is the one the tool was built with; the environment\n"
    "variable COILQUEST_PASSPHRASE overrides it.\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be read, has errors (check), or\n"
    "a step failed; 2 wrong usage.\n";

// Where names inside levels and the campaign list start, and the default
// campaign files: an installed tool takes the installed game's; otherwise
// (and with -C) the working directory is the game's bin/.
GameFolders folders = GameFolders::workingDirectory();

// Returns the exit status for wrong usage, so that a command can report the mistake and leave in
// one return statement.
int usageError(const std::string& message) {
    fprintf(stderr, "coilquest_level: %s\nTry 'coilquest_level --help'.\n", message.c_str());
    return 2;
}

// The reader's own messages, or ours when it failed silently.
void reportUnreadable(const std::string& path, const LoadedLevel& level) {
    for (const Finding& f : checkLevel(level))
        fprintf(stderr, "%s: %s\n", path.c_str(), f.message.c_str());
}

// Standard output carries the rewritten level and nothing else, so it can be redirected to a file;
// parser messages and the note on skipped characters go to standard error. Skipped characters do
// not change the exit status.
int commandFormat(const std::vector<std::string>& args) {
    if (args.size() != 1) return usageError("format takes one level file");
    const LoadedLevel level = loadLevel(args[0]);
    if (!level.reader) {
        reportUnreadable(args[0], level);
        return 1;
    }
    if (!level.parserMessages.empty()) fputs(level.parserMessages.c_str(), stderr);
    if (!level.skippedCharacters.empty())
        fprintf(stderr, "%s: note: the scanner skipped these characters: %s\n", args[0].c_str(),
                level.skippedCharacters.c_str());
    level.reader->rootGroup.xmlWrite(stdout);
    // The written text may still sit in the buffer, so a failed write can surface only at this
    // flush. ferror also catches an error from an earlier write that the flush itself would not
    // show.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "coilquest_level: cannot write to standard output\n");
        return 1;
    }
    return 0;
}

// Options are collected before the first file is checked, so --strict works in any position, even
// after the file names. A file with errors does not stop the loop: the rest are still reported,
// and the exit status covers them all.
int commandCheck(const std::vector<std::string>& args) {
    bool strict = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (a == "--strict")
            strict = true;
        else if (a.size() > 1 && a[0] == '-')
            return usageError("check: unknown option " + a);
        else
            files.push_back(a);
    }
    if (files.empty()) return usageError("check needs at least one level file");
    bool failed = false;
    for (const std::string& file : files) {
        // There is no separate test for an unreadable file: checkLevel takes the load result as it
        // is, and its findings are printed like those of a readable level. The folder is the one
        // from which names inside levels are taken.
        const std::vector<Finding> findings = checkLevel(loadLevel(file), folders.levelFolder);
        if (findings.empty()) printf("%s: ok\n", file.c_str());
        for (const Finding& f : findings) {
            const bool error = f.severity == Finding::Error;
            printf("%s: %s: %s\n", file.c_str(), error ? "error" : "warning", f.message.c_str());
            // --strict changes the exit status but not the label, so a warning is still printed as
            // a warning.
            if (error || strict) failed = true;
        }
    }
    return failed ? 1 : 0;
}

int commandInfo(const std::vector<std::string>& args) {
    if (args.size() != 1) return usageError("info takes one level file");
    const LoadedLevel level = loadLevel(args[0]);
    // printLevelInfo dereferences the reader without a test, so a failed load has to end here.
    if (!level.reader) {
        reportUnreadable(args[0], level);
        return 1;
    }
    printLevelInfo(stdout, args[0], level);
    return 0;
}

// Splits at the first x or X: "800x600" gives "800" and "600". A second x, as in "8x6x4", lands in
// the height part and fails the digit test. The outputs may already be changed when the result is
// false, for instance the width when only the height is wrong.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    auto parse = [](const std::string& s, int& value) {
        // Five digits at most keep atoi far from overflow; the range test after it then refuses 0
        // and anything above 8192.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = atoi(s.c_str());
        return value >= 1 && value <= 8192;
    };
    return parse(w, width) && parse(h, height);
}

// Starts from the defaults in RenderOptions and overwrites only what the command line names. An
// option given twice takes its last value, whereas a second level file is an error.
int commandRender(const std::vector<std::string>& args) {
    RenderOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference and moves it on to the value, so the loop does not see that
        // value again as an argument. It returns false, with i unchanged, when the option is the
        // last argument.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "-o" || a == "--output") {
            if (!value(options.outputPath)) return usageError("render: -o needs a file name");
        } else if (a == "--plan") {
            options.plan = true;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, options.width, options.height))
                return usageError("render: --size needs WIDTHxHEIGHT, each from 1 to 8192");
        } else if (a == "--time") {
            char* end = nullptr;
            // The parts are evaluated from left to right: the value is fetched, strtof converts it
            // and sets end, and *end then shows leftover text, as in "2s". An empty value leaves
            // end at the terminator and would pass as 0, hence the v.empty() test. The isfinite
            // test refuses "inf", "nan" and numbers too large for a float.
            if (!value(v) || (options.time = strtof(v.c_str(), &end), *end != '\0') || v.empty() ||
                !std::isfinite(options.time))
                return usageError("render: --time needs a number of seconds");
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is not treated as an option because of the size test; it falls through
            // and is taken as a file name.
            return usageError("render: unknown option " + a);
        } else if (options.levelPath.empty()) {
            options.levelPath = a;
        } else {
            return usageError("render takes one level file");
        }
    }
    if (options.levelPath.empty()) return usageError("render needs a level file");
    if (options.outputPath.empty()) return usageError("render needs -o OUT.png");
    // Image names inside the level start from the game's folder, while the level and output paths
    // stay as typed, relative to the working directory.
    options.fileFolder = folders.levelFolder;
    return renderLevel(options);
}

int commandCampaign(const std::vector<std::string>& args) {
    // Must come before the copy below, since begin() + 1 is not valid for an empty list.
    if (args.empty()) return usageError("campaign needs 'build' or 'list'");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "build") return campaignBuild(rest, folders);
    if (args[0] == "list") return campaignList(rest, folders);
    return usageError("campaign: unknown subcommand " + args[0]);
}
}  // namespace

// Global options are read only in front of the command. The loop handles them in order and stops
// at the first other argument, which becomes the command; everything after it is passed on.
// Commands return the exit status themselves, and exceptions they let through are turned into
// status 1.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t first = 0;
    bool changedFolder = false;
    while (first < args.size()) {
        const std::string& a = args[first];
        if (a == "-h" || a == "--help") {
            fputs(kHelp, stdout);
            return 0;
        }
        if (a == "--version") {
            // The macro is joined to the text at compile time, so it must be defined as a string
            // literal.
            puts("coilquest_level " COILQUEST_VERSION);
            return 0;
        }
        if (a == "-C") {
            if (first + 1 >= args.size()) return usageError("-C needs a directory");
            // Takes effect at once, so a repeated -C is relative to the one before: "-C a -C b"
            // ends in a/b. Later relative paths, including those of the level files, then start
            // from there.
            if (chdir(args[first + 1].c_str()) != 0) {
                fprintf(stderr, "coilquest_level: cannot change to %s: %s\n",
                        args[first + 1].c_str(), strerror(errno));
                return 1;
            }
            changedFolder = true;
            first += 2;
            continue;
        }
        break;
    }
    // An explicit -C means that the chosen directory serves as the game's folder, so the installed
    // game is not looked up. Without it, folders changes only if the program finds itself in an
    // installed layout. This has to happen before a command runs, because the commands read
    // folders.
    if (!changedFolder) {
        const GameFolders found = GameFolders::forThisProgram();
        if (found.layout == GameFolders::Layout::Installed) folders = found;
    }
    if (first >= args.size()) return usageError("no command given");
    const std::string command = args[first];
    const std::vector<std::string> rest(args.begin() + first + 1, args.end());
    // A help request anywhere after the command wins before any work is done, even where an option
    // would expect a value, as in "render -o -h".
    for (const std::string& a : rest)
        if (a == "-h" || a == "--help") {
            fputs(kHelp, stdout);
            return 0;
        }
    try {
        if (command == "format") return commandFormat(rest);
        if (command == "check") return commandCheck(rest);
        if (command == "info") return commandInfo(rest);
        if (command == "render") return commandRender(rest);
        if (command == "campaign") return commandCampaign(rest);
        if (command == "playtest") return commandPlaytest(rest, folders);
    } catch (const std::bad_alloc&) {
        fprintf(stderr, "coilquest_level: out of memory\n");
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "coilquest_level: %s\n", e.what());
        return 1;
    }
    // Reached only when no name matched, since each branch above returns. An unknown option in
    // front of the command, such as "-x", also ends here, because the option loop stops at it and
    // it is taken as the command.
    return usageError("unknown command " + command);
}
