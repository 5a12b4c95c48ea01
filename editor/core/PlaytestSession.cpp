/*
 * Runs one playtest at a time on a worker thread and hands its report over under mutex_. A
 * joinable worker_ marks the session as busy, so taking the report also joins the thread.
 * playtestNode() finds the node that a path from a report stands for.
 */
#include "PlaytestSession.h"

#include "CSGGroup.h"

PlaytestSession::~PlaytestSession() {
    // Destroying a joinable std::thread ends the program, and the worker uses this object's
    // members until it returns.
    cancel();
    wait();
}

void PlaytestSession::start(const std::string& name, const std::string& text,
                            const PlaytestOptions& options) {
    // The old worker must be gone before cancel_ is cleared, or it would play on; its report is
    // dropped.
    cancel();
    wait();
    cancel_ = false;
    done_ = false;
    progress_ = 0;
    worker_ = std::thread([this, name, text, options] {
        PlaytestReport report = runPlaytest(
            name, text, options, [this](float done) { progress_ = done; }, &cancel_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            report_ = std::move(report);
        }
        // Set after the report is stored, so takeReport() joins a worker with nothing left to do.
        done_ = true;
    });
}

void PlaytestSession::cancel() {
    cancel_ = true;
}

std::optional<PlaytestReport> PlaytestSession::takeReport() {
    if (!worker_.joinable() || !done_) return std::nullopt;
    worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(report_);
}

std::optional<PlaytestReport> PlaytestSession::wait() {
    if (!worker_.joinable()) return std::nullopt;
    worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(report_);
}

CSGNode* playtestNode(CSGGroup& root, const PlaytestNodePath& path, const CSGNode* unwritten) {
    CSGGroup* group = &root;
    CSGNode* node = nullptr;
    for (size_t depth = 0; depth < path.size(); ++depth) {
        if (!group) return nullptr;
        int left = path[depth];
        node = nullptr;
        for (const auto& child : group->children) {
            // Skipped without counting: among A, marker, B, C the path {2} gives C.
            if (child.get() == unwritten) continue;
            if (left-- == 0) {
                node = child.get();
                break;
            }
        }
        if (!node) return nullptr;
        group = dynamic_cast<CSGGroup*>(node);
    }
    return node;
}
