#pragma once

#include <string>
#include <vector>

class CLevelMapDoc;

// Trying the level being edited in the game: the level as it stands goes to
// a temporary file of its own (never the user's file), and the game is
// started on it in a window, following that file: each save of the level
// writes the copy again (renamed into place) and the game reads it anew.
class PlayLevel {
public:
    static constexpr const char* kPlayer = "./coilquest_player";

    // The game's program: the editor sets the one beside its own; by default
    // the one in the working folder (bin/).
    std::string player = kPlayer;

    // Writes the level to a new temporary file; false with `error` set when
    // it cannot be written.
    bool prepare(CLevelMapDoc& doc, std::string* error);
    // Writes the level as it stands over the prepared file, for the game
    // to follow; false with `error` set when it cannot be written.
    bool update(CLevelMapDoc& doc, std::string* error);
    // The level file the document had when the game was started or last
    // followed a save (empty for a level never saved): the game plays "this
    // level" while the document keeps that file.
    const std::string& levelPath() const { return levelPath_; }
    // The game's command line for the prepared file.
    std::vector<std::string> command() const;
    const std::string& levelFile() const { return levelFile_; }
    // The game has ended: the temporary file goes.
    void finished();

    ~PlayLevel() { finished(); }

private:
    std::string levelFile_;
    std::string levelPath_;
};
