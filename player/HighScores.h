#pragma once

#include <cstdint>
#include <list>
#include <string>

// One row of the high-score table, 24 bytes as in the file high_scores.dat
// (GameFolders::highScores).
struct HighScoreEntry {
    char name[20];  // zero-terminated within the field (a name is at most 9 characters)
    int32_t score;  // little-endian in the file

    HighScoreEntry();
    HighScoreEntry(const std::string& playerName, int32_t value);
    // The name up to its terminator, never past the 20 bytes of the field.
    std::string playerName() const;
};
static_assert(sizeof(HighScoreEntry) == 24, "a high-score record is 24 bytes");

constexpr int kHighScoreRows = 10;

// Reads every whole record of the file in file order; a missing or
// unreadable file gives an empty list, a trailing partial record is ignored.
std::list<HighScoreEntry> readHighScores(const char* path);
// Writes the list to `path` by writing a new file beside it and renaming it
// over the old one, so a reader never sees half a table; a missing folder is
// made first. When no new file can be made there, the file itself is written
// over. Returns false, with the
// reason in `why`, when the table cannot be stored at all.
bool writeHighScores(const char* path, const std::list<HighScoreEntry>& list,
                     std::string* why = nullptr);

// Holds the exclusive lock of the table at `path` (a lock on the folder that
// holds it, so no file of its own is left) while it lives, so that two games
// ending at once read, merge and write the table one after the other. It waits at most `waitMs` for
// another holder; `held()` is false when the lock could not be had (then the table is written
// without it, as before there was a lock).
class HighScoreLock {
public:
    explicit HighScoreLock(const std::string& path, int waitMs = 3000);
    ~HighScoreLock();
    HighScoreLock(const HighScoreLock&) = delete;
    HighScoreLock& operator=(const HighScoreLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Where `score` goes in an ascending list: the number of entries from the
// front whose score is lower than it.
int highScoreLowerCount(const std::list<HighScoreEntry>& list, int32_t score);
