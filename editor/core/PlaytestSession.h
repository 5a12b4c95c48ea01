#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Playtest.h"

class CSGGroup;
class CSGNode;

// A playtest of the level being edited, run on a worker thread so that the
// editor goes on meanwhile: the window starts it with the level's text,
// polls its progress (a timer), may cancel it, and takes the report once it
// is done. Only one runs at a time; starting again cancels the one running.
class PlaytestSession {
public:
    PlaytestSession() = default;
    ~PlaytestSession();
    PlaytestSession(const PlaytestSession&) = delete;
    PlaytestSession& operator=(const PlaytestSession&) = delete;

    // Plays `text` (the level file's text; `name` names it) on the worker.
    void start(const std::string& name, const std::string& text, const PlaytestOptions& options);
    // Asks the worker to stop after the game step under way; its report
    // (the runs finished) still comes.
    void cancel();
    // Whether a playtest was started and its report not yet taken.
    bool busy() const { return worker_.joinable(); }
    // The part done, 0 to 1.
    float progress() const { return progress_.load(); }
    // The report, once the worker is done (then the session is free again);
    // nothing while it still plays.
    std::optional<PlaytestReport> takeReport();
    // Waits for the worker and takes its report (tests; the end of the
    // editor).
    std::optional<PlaytestReport> wait();

private:
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0};
    std::mutex mutex_;
    PlaytestReport report_;
};

// The node a playtest names by its path (child indices from the root, as the
// level file holds them) in the editor's tree, where `unwritten` (the snake's
// start marker) stands among the children but is not in the file; nullptr
// when the tree has no such node (it changed since the playtest).
CSGNode* playtestNode(CSGGroup& root, const PlaytestNodePath& path, const CSGNode* unwritten);
