/*
 * Reads the command line into PlayerOptions and settles how those options combine with the saved
 * settings. parseOptions comes first, since the other functions read what it filled in; it also
 * removes the game's own options from argv and leaves the rest for GLUT. startDisplay and
 * startFrameCap then give the values a run begins with, where an option beats the saved choice.
 * settingsToKeep works the other way: it keeps such one-run values out of what is saved.
 */
#include "PlayerOptions.h"

#include <cstdio>
#include <cstdlib>

static_assert(kPlayerNameLength == 9, "--help below gives the longest name");

// Goes to standard output for --help, and to standard error after the message about an unknown
// option.
const char* const kPlayerUsage =
    "Usage: coilquest_player [options] [GLUT options]\n"
    "Starts the game in full screen in its main menu. The game finds its files\n"
    "from where it is: beside ../data and ../Levels in a source tree, or in\n"
    "../share/games/coilquest when installed; installed, it keeps its high scores\n"
    "in $XDG_DATA_HOME/coilquest. A FILE given below is taken from the folder\n"
    "the game is started in.\n"
    "\n"
    "Options (for tests, benchmarks and machines without a player):\n"
    "  --autopilot       the snake steers itself and resumes after every message\n"
    "  --level FILE      start a training game on the level FILE at once\n"
    "  --watch           with --level: read the level again whenever FILE is saved\n"
    "                    (the snake stays where it is when that place is free)\n"
    "  --campaign        start the campaign at once (under the name of --name)\n"
    "  --name NAME       the player's name (at most 9 characters are kept)\n"
    "  --fixed-dt MS     every frame advances the game and its clock by MS milliseconds\n"
    "  --frames N        quit with exit code 0 after N frames\n"
    "  --screenshot FILE.png  save the last frame shown as a PNG picture at exit\n"
    "  --windowed        start in an 800 x 600 window instead of full screen\n"
    "  --bench           print frame rate and per-frame step and render times at exit:\n"
    "                    bench: frames=N fps=F step_ms_median=A step_ms_p99=B\n"
    "                           render_ms_median=C render_ms_p99=D load_ms=E\n"
    "                           calib_ms=F floor_ratio=R (the median render time\n"
    "                           over that of a full-window textured quad, drawn\n"
    "                           after the game's frames at the same size)\n"
    "  --max-fps N       draw at most N frames a second (the Display page's cap, 60\n"
    "                    by default; 0: as many as the machine can; --bench and\n"
    "                    --fixed-dt runs are uncapped unless --max-fps is given)\n"
    "  --summary         report on standard output when a campaign level is completed\n"
    "                    and, at exit, how the game stands:\n"
    "                    summary: frames=N levels_completed=K crashes=C lives=L score=S\n"
    "  --help            this text\n"
    "  --version         the game's version\n"
    "\n"
    "The player's choices (name, skill, input mode, camera, keys, volumes, display)\n"
    "are kept in $XDG_CONFIG_HOME/coilquest/coilquest.ini (~/.config/...); --name\n"
    "and --windowed override them for one run without changing the file.\n"
    "\n"
    "Keys (the Controls page changes them): arrows steer, Space starts and pauses,\n"
    "Escape opens and closes the menu, M mutes, F1 wireframe, F2 follow camera,\n"
    "F4 full screen, F10 quit, W S A D turn the camera. A gamepad steers with its\n"
    "d-pad or left stick; A starts and pauses, B goes back, Start opens the menu.\n";

DisplayChoice startDisplay(const PlayerOptions& options, const DisplayChoice& saved) {
    // --windowed replaces the whole saved choice, so a saved window size is not used either.
    if (!options.windowed) return saved;
    DisplayChoice d;
    d.fullScreen = false;
    d.width = kWindowedWidth;
    d.height = kWindowedHeight;
    return d;
}

namespace {

// Accepts text only if all of it is a decimal number of at least `minimum`; on failure `value` is
// left alone.
bool parseNumber(const char* text, long minimum, long& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // `end == text` catches text without digits, `*end` catches a tail as in "60fps". A number too
    // large for long comes back from strtol as LONG_MAX, which the callers' upper limits turn
    // away.
    if (end == text || *end != '\0' || v < minimum) return false;
    value = v;
    return true;
}

}  // namespace

// Returns 0 after printing the help or the version, 2 after an error message, and -1 when the
// whole command line was accepted. argc changes only once the loop has run to its end.
int parseOptions(int& argc, char** argv, PlayerOptions& options) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop doesn't
        // read it as an option. It is taken whatever it looks like: "--name --bench" gives the
        // name "--bench". Null means the line ended too early, and the message is already printed.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "coilquest_player: %s needs %s\n", arg.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kPlayerUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("Coilquest " COILQUEST_VERSION);
            return 0;
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--campaign") {
            options.campaign = true;
        } else if (arg == "--watch") {
            options.watch = true;
        } else if (arg == "--windowed") {
            options.windowed = true;
        } else if (arg == "--bench") {
            options.bench = true;
        } else if (arg == "--summary") {
            options.summary = true;
        } else if (arg == "--level" || arg == "--name" || arg == "--screenshot") {
            const char* v = value(arg == "--name" ? "a name" : "a file");
            if (!v) return 2;
            (arg == "--level"  ? options.level
             : arg == "--name" ? options.name
                               : options.screenshot) = v;
        } else if (arg == "--max-fps") {
            const char* v = value("a number");
            if (!v) return 2;
            // 0 is allowed here, unlike for --fixed-dt and --frames below, because it stands for
            // no cap.
            if (!parseNumber(v, 0, number) || number > 100000L) {
                std::fprintf(stderr,
                             "coilquest_player: --max-fps needs a whole number from 0, not '%s'\n",
                             v);
                return 2;
            }
            options.maxFps = number;
        } else if (arg == "--fixed-dt" || arg == "--frames") {
            const char* v = value("a number");
            if (!v) return 2;
            // The upper limit also keeps the int conversion of --fixed-dt below within range.
            if (!parseNumber(v, 1, number) || number > 1000000000L) {
                std::fprintf(stderr,
                             "coilquest_player: %s needs a positive whole number, not '%s'\n",
                             arg.c_str(), v);
                return 2;
            }
            if (arg == "--fixed-dt")
                options.fixedDtMs = int(number);
            else
                options.frames = number;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "coilquest_player: unknown option '%s'\n\n%s", arg.c_str(),
                         kPlayerUsage);
            return 2;
        } else {
            // `kept` never runs ahead of `i`, so no unread argument is overwritten. For example,
            // "--bench -geometry 800x600" leaves argv[0], "-geometry" and "800x600", and argc
            // becomes 3.
            argv[kept++] = argv[i];  // for glutInit
        }
    }
    argc = kept;
    // Keeps the C convention that argv ends with a null pointer, now at the shortened length.
    argv[argc] = nullptr;
    // The combinations are checked after the loop, so the order in which the options were given
    // doesn't matter.
    if (options.campaign && !options.level.empty()) {
        std::fprintf(stderr, "coilquest_player: --campaign and --level exclude each other\n");
        return 2;
    }
    if (options.watch && options.level.empty()) {
        std::fprintf(stderr, "coilquest_player: --watch needs --level FILE\n");
        return 2;
    }
    return -1;
}

// An overridden value that is still the same as in `lastSeen` was not changed by the player, so
// the file's value is kept instead. With "Red" in the file and --name Blue, "Red" stays; if the
// player then enters "Green", `now` differs from `lastSeen` and "Green" is kept.
Settings settingsToKeep(const Settings& now, const Settings& lastSeen, const Settings& file,
                        const PlayerOptions& options) {
    Settings kept = now;
    if (!options.name.empty() && now.playerName == lastSeen.playerName)
        kept.playerName = file.playerName;
    if (options.windowed && now.display == lastSeen.display) kept.display = file.display;
    // Asks startFrameCap rather than testing maxFps, because --bench and --fixed-dt change the cap
    // too: with 60 in the file, a --bench run at 0 still keeps 60.
    if (startFrameCap(options, file.frameCap) != file.frameCap && now.frameCap == lastSeen.frameCap)
        kept.frameCap = file.frameCap;
    return kept;
}

// The order decides: an explicit --max-fps wins even with --bench, so "--bench --max-fps 30" gives
// 30. A negative maxFps counts as not given, since 0 is a valid choice.
long startFrameCap(const PlayerOptions& options, int kept) {
    if (options.maxFps >= 0) return options.maxFps;
    // Timed and fixed-step runs go as fast as they can unless told otherwise.
    if (options.bench || options.fixedDtMs > 0) return 0;
    return kept;
}
