#pragma once

// The player's command line: its options, its help text and how argv is
// read (the shell calls parseOptions first thing; tests call it too).

#include <string>

#include "Settings.h"

struct PlayerOptions {
    bool autopilot = false;
    std::string level;       // training game on this file at once
    bool watch = false;      // the level follows its file's saves
    bool campaign = false;   // campaign at once
    std::string name;        // player name
    int fixedDtMs = 0;       // 0: the real clock
    long frames = 0;         // 0: no frame limit
    std::string screenshot;  // PNG of the last frame
    bool windowed = false;
    bool bench = false;
    bool summary = false;
    long maxFps = -1;  // -1: not given (60, or uncapped for --bench and --fixed-dt)
};

// The text of --help.
extern const char* const kPlayerUsage;

// Takes the program's own options out of argv (the rest is GLUT's). Returns
// -1 to go on, otherwise the exit code to end with (after --help, --version
// or a message on standard error).
int parseOptions(int& argc, char** argv, PlayerOptions& options);

// What the settings file keeps of the settings the program has `now`: a
// setting given on the command line (--name, --windowed, a frame cap from
// --max-fps or the uncapped --bench and --fixed-dt runs) stays the file's
// (`file`) as long as it keeps the value given, that is, as it was when the
// program last looked (`lastSeen`).
Settings settingsToKeep(const Settings& now, const Settings& lastSeen, const Settings& file,
                        const PlayerOptions& options);

// The frames a second the program starts drawing at most (0: no cap): --max-fps
// when given, none for --bench and --fixed-dt runs, else the kept cap.
long startFrameCap(const PlayerOptions& options, int kept);

// The window the program starts in: the saved choice, or with --windowed
// the window of kWindowedWidth x kWindowedHeight that --help names.
constexpr int kWindowedWidth = 800, kWindowedHeight = 600;
DisplayChoice startDisplay(const PlayerOptions& options, const DisplayChoice& saved);
