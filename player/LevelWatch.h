#pragma once

// A training level that follows its file: the file's folder is watched
// (inotify), so that a save written in place or written beside it and
// renamed over it (the atomic save) both count, and the level is read
// anew into the running game. The snake stays where it is when that place
// is still free in the new level; otherwise the level starts again.

#include <string>

class Game;
class LevelReader;
class Snake;

// Watches one file for saves, without blocking.
class LevelWatch {
public:
    explicit LevelWatch(const std::string& path);
    ~LevelWatch();
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    // Whether the folder could be watched; error() says why not.
    bool watching() const { return wd_ >= 0; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Whether the file was saved since the last call: closed after writing,
    // or another file renamed to its name. Several saves count as one.
    bool saved();

private:
    std::string path_;
    std::string name_;  // the file's name inside its folder
    std::string error_;
    int fd_ = -1;
    int wd_ = -1;
};

// The file's whole text; false with `error` set when it cannot be read.
bool readLevelFileText(const std::string& path, std::string& text, std::string& error);

// Whether the snake, as it lies, is clear of every wall of `level` and its
// head is on the level's floor.
bool snakePlaceIsFree(const Snake& snake, const LevelReader& level);

struct LevelReload {
    enum Outcome {
        SnakeKept,  // the new level plays on with the snake where it was
        Restarted,  // the new level, started again at its start
        Unreadable  // the text does not read: the game keeps what it had
    };
    Outcome outcome = Unreadable;
    std::string error;  // for Unreadable: what the reader said, one line
};

// Replaces the game's training level by the level `text` (`name` names it
// in messages). A text that does not read changes nothing. A game in play
// keeps its snake, score and lives when the snake's place is free in the
// new level, and starts again on it otherwise.
LevelReload reloadLevelText(Game& game, const std::string& name, const std::string& text);

// The short line the game shows after a reload.
std::string reloadNotice(const LevelReload& reload);
