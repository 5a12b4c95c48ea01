#pragma once

#include <wx/wx.h>

#include <functional>
#include <memory>

#include "PlaytestOverlay.h"
#include "PlaytestSession.h"

// Tools > Playtest's report: the level as it stands played headless on a
// worker thread (the editor goes on meanwhile), with a progress bar and
// Cancel while it plays, then the numbers and the findings. Choosing a
// finding hands the node it names to `onChooseNode`.
class PlaytestWindow : public wxFrame {
public:
    explicit PlaytestWindow(wxWindow* parent);
    ~PlaytestWindow() override;

    // Plays `text` (the level's file text; `name` names it), cancelling one
    // that still plays.
    void start(const std::string& name, const std::string& text);
    bool playing() const { return session_.busy(); }
    // The last report, when one came.
    const PlaytestOverlay* overlay() const { return overlay_.get(); }

    std::function<void(const PlaytestNodePath& node)> onChooseNode;
    // A report came (or went): the plan's overlay follows.
    std::function<void()> onReport;

private:
    void onTick(wxTimerEvent&);
    void onCancel(wxCommandEvent&);
    void onChoose(wxCommandEvent&);
    void showReport(PlaytestReport report);

    PlaytestSession session_;
    std::unique_ptr<PlaytestOverlay> overlay_;
    wxGauge* gauge_ = nullptr;
    wxButton* cancel_ = nullptr;
    wxStaticText* summary_ = nullptr;
    wxListBox* findings_ = nullptr;
    wxTimer timer_;
};
