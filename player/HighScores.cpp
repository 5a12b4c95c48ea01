#include "HighScores.h"

#include <cstdio>
#include <cstring>

HighScoreEntry::HighScoreEntry() : score(0) { std::memset(name, 0, sizeof name); }

HighScoreEntry::HighScoreEntry(const std::string& playerName, int32_t value) : score(value) {
    std::memset(name, 0, sizeof name);
    std::strncpy(name, playerName.c_str(), sizeof name - 1);
}

std::string HighScoreEntry::playerName() const { return std::string(name, strnlen(name, sizeof name)); }

std::list<HighScoreEntry> readHighScores(const char* path) {
    std::list<HighScoreEntry> list;
    FILE* f = std::fopen(path, "rb");
    if (!f) return list;
    HighScoreEntry entry;
    while (std::fread(&entry, sizeof entry, 1, f) == 1) list.push_back(entry);
    std::fclose(f);
    return list;
}

bool writeHighScores(const char* path, const std::list<HighScoreEntry>& list) {
    const std::string fresh = std::string(path) + ".new";
    FILE* f = std::fopen(fresh.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const HighScoreEntry& entry : list) ok = ok && std::fwrite(&entry, sizeof entry, 1, f) == 1;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(fresh.c_str(), path) == 0;
    if (!ok) std::remove(fresh.c_str());
    return ok;
}

int highScoreLowerCount(const std::list<HighScoreEntry>& list, int32_t score) {
    int i = 0;
    for (const HighScoreEntry& entry : list) {
        if (!(score > entry.score)) break;
        ++i;
    }
    return i;
}
