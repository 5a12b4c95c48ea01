#pragma once

#include <wx/process.h>
#include <wx/wx.h>

#include <functional>
#include <memory>

#include "PlayLevel.h"

class CLevelMapDoc;

// The game started on a temporary copy of the level, without blocking the
// editor. When it ends, the copy goes and an error exit is reported with
// what the game said.
class PlayProcess : public wxProcess {
public:
    // Starts the game; nothing (and `report` called) when it cannot start.
    // `ended` is called with the process when the game has ended, just before
    // the object goes.
    static PlayProcess* start(wxWindow* owner, CLevelMapDoc& doc,
                              std::function<void(const wxString&)> report,
                              std::function<void(PlayProcess*)> ended);

    // Ends the game (it is asked to, as a window manager would); the object
    // goes once it has ended.
    void stop();
    // The game reads the level as it stands now (it follows its copy's
    // saves); false with `error` set when the copy cannot be written.
    bool follow(CLevelMapDoc& doc, std::string* error) { return play_.update(doc, error); }
    // Asks the game to come to the front (it raises its own window).
    void bringToFront();
    // The file of the level the game plays (PlayLevel::levelPath).
    const std::string& levelPath() const { return play_.levelPath(); }
    // Whoever started it goes first: nothing is reported or told when the
    // game ends.
    void forget() {
        report_ = nullptr;
        ended_ = nullptr;
    }

    void OnTerminate(int pid, int status) override;

private:
    PlayProcess(std::function<void(const wxString&)> report,
                std::function<void(PlayProcess*)> ended);
    wxString collectedErrors();

    PlayLevel play_;
    long pid_ = 0;
    std::function<void(const wxString&)> report_;
    std::function<void(PlayProcess*)> ended_;
};
