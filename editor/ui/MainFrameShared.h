#pragma once

// What the parts of the main window's code share (CMainFrame.cpp, its
// actions, its files): its numbers, the status bar's fields and its clock.

#include <wx/defs.h>

#include <chrono>

namespace mainframe {

inline constexpr const char* kProgram = "Coilquest Editor";

// The window's own numbers; its commands are the action table's
// (EditorActions), the standard ones with wx's ids so the desktop gives them
// their usual look.
enum : int {
    kRecentFirst = wxID_FILE1,  // the grey "Recent File", then the recent files
    kAnimationTimer = wxID_HIGHEST + 1,
    kBackupTimer,
};
// The status bar: messages, the floor point under the pointer, the level
// check's counts, then CAP, NUM and SCRL.
enum StatusField {
    kMessageField,
    kPointerField,
    kCheckField,
    kCapsField,
    kNumField,
    kScrollField,
    kFieldCount
};
// How often the backup is looked at while the level is modified (it is
// written at most once a minute).
constexpr int kBackupPollMilliseconds = 10000;
constexpr int kRecentCount = 4;
inline constexpr const char* kRecentSection = "/RecentFiles";  // file1 (the newest) to file4

// Seconds since the program started, on a monotonic clock (small enough for
// the document's float clock to keep its precision).
inline double secondsNow() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

// The animation's frames: at most 60 a second.
constexpr int kFrameMilliseconds = 17;

}  // namespace mainframe
