/*
 * Keeps a score table as fixed-size binary records, read into a list in file order and written
 * back whole. A write builds the bytes in memory and tries to put a finished file in place, then
 * falls back on writing over the old one. Reading and writing take no lock themselves, so a caller
 * that changes the table must hold a HighScoreLock from before the read until after the write.
 */
#include "HighScores.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "AtomicFile.h"

HighScoreEntry::HighScoreEntry() : score(0) {
    std::memset(name, 0, sizeof name);
}

HighScoreEntry::HighScoreEntry(const std::string& playerName, int32_t value) : score(value) {
    std::memset(name, 0, sizeof name);
    // At most 19 bytes are copied, so the last of the 20 cleared bytes stays the terminator and a
    // longer name is cut.
    std::strncpy(name, playerName.c_str(), sizeof name - 1);
}

std::string HighScoreEntry::playerName() const {
    // A record from the file may fill all 20 bytes without a terminator, so the search is bounded.
    return std::string(name, strnlen(name, sizeof name));
}

std::list<HighScoreEntry> readHighScores(const char* path) {
    std::list<HighScoreEntry> list;
    FILE* f = std::fopen(path, "rb");
    if (!f) return list;
    HighScoreEntry entry;
    while (std::fread(&entry, sizeof entry, 1, f) == 1) list.push_back(entry);
    std::fclose(f);
    return list;
}

namespace {
bool writeRecords(const char* path, const std::list<HighScoreEntry>& list, std::string& why) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (const HighScoreEntry& entry : list)
        ok = ok && std::fwrite(&entry, sizeof entry, 1, f) == 1;
    if (!ok) why = std::strerror(errno);
    // Buffered bytes may be written only at the close, so its failure counts too; an earlier
    // reason is kept.
    if (std::fclose(f) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    return ok;
}
}  // namespace

bool writeHighScores(const char* path, const std::list<HighScoreEntry>& list, std::string* why) {
    std::string records;
    for (const HighScoreEntry& entry : list)
        records.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    std::string reason;
    const std::string file = path;
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(file.substr(0, slash), reason)) {
        if (why) *why = reason;
        return false;
    }
    if (writeFileAtomically(path, records, reason)) return true;
    // No new file beside the old one (a folder that is not writable, ...):
    // the table is written over the file itself.
    if (writeRecords(path, list, reason)) return true;
    if (why) *why = reason;
    return false;
}

// The list must ascend, as counting stops at the first score that is not lower. For 10, 20, 20, 30
// a score of 20 gives 1, ahead of its equals.
int highScoreLowerCount(const std::list<HighScoreEntry>& list, int32_t score) {
    int i = 0;
    for (const HighScoreEntry& entry : list) {
        if (!(score > entry.score)) break;
        ++i;
    }
    return i;
}

HighScoreLock::HighScoreLock(const std::string& path, int waitMs) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // One try is made even when waitMs is 0. With 3000 there are up to 301 tries and 300 sleeps of
    // 10 ms; an error other than a busy lock or a signal ends the wait at once.
    for (int waited = 0;; waited += 10) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (waited >= waitMs) break;
        ::usleep(10000);
    }
    ::close(fd_);
    fd_ = -1;
}

HighScoreLock::~HighScoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}
