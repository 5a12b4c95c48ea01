#pragma once

#include <string>
#include <vector>

// Copies of unsaved work in a folder of the user's (the editor's data
// folder), so that a crash loses a minute at most. A level's backup is named
// after its path (a level never saved after the editor's process), beside a
// note of that path; both are written atomically.
class LevelBackup {
public:
    static constexpr double kInterval = 60.0;  // seconds between backups at most

    // `folder` is created when the first backup is written.
    explicit LevelBackup(std::string folder);

    // While the level is modified, writes its text as the backup of
    // `levelPath` (empty: a level never saved) when kInterval has passed since
    // the last backup (or none was written yet). `text` is asked only then.
    // Returns false when a backup was due and could not be written; `error`
    // says why.
    template <class TextFn>
    bool tick(double now, bool modified, const std::string& levelPath, TextFn text,
              std::string* error = nullptr) {
        if (!modified || (written_ && now - lastWrite_ < kInterval)) return true;
        lastWrite_ = now;
        written_ = true;
        return write(levelPath, text(), error);
    }
    // The level was saved or its changes discarded: its backup goes.
    void discard(const std::string& levelPath);
    // Removes one backup and its note (one recovered or declined).
    static void removeBackup(const std::string& backupFile);
    // The level's path changed (Save As, Open, New): the next tick writes at once.
    void restart() { written_ = false; }

    bool write(const std::string& levelPath, const std::string& text, std::string* error);
    std::string backupFile(const std::string& levelPath) const;

    // A backup worth offering: newer than its level, or of a level never
    // saved whose editor is no longer running.
    struct Recoverable {
        std::string backupFile;
        std::string levelPath;  // empty: never saved
    };
    std::vector<Recoverable> recoverable() const;

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool written_ = false;
    double lastWrite_ = 0;
};
