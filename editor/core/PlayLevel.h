#pragma once

#include <string>
#include <vector>

class CLevelMapDoc;

// Trying the level being edited in the game: the level as it stands goes to
// a temporary file of its own (never the user's file), and the game is
// started on it in a window from the working folder (bin/).
class PlayLevel {
public:
    static constexpr const char* kPlayer = "./coilquest_player";

    // Writes the level to a new temporary file; false with `error` set when
    // it cannot be written.
    bool prepare(CLevelMapDoc& doc, std::string* error);
    // The game's command line for the prepared file.
    std::vector<std::string> command() const;
    const std::string& levelFile() const { return levelFile_; }
    // The game has ended: the temporary file goes.
    void finished();

    ~PlayLevel() { finished(); }

private:
    std::string levelFile_;
};
