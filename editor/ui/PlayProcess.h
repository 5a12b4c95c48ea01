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
    // Starts the game; false (and `report` called) when it cannot start.
    static bool start(wxWindow* owner, CLevelMapDoc& doc,
                      std::function<void(const wxString&)> report);

    void OnTerminate(int pid, int status) override;

private:
    PlayProcess(std::function<void(const wxString&)> report);
    wxString collectedErrors();

    PlayLevel play_;
    std::function<void(const wxString&)> report_;
};
