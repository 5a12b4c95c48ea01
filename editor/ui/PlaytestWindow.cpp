/*
 * Shows a playtest's progress and then its results. start() hands the level to session_ and starts
 * a timer of 100 ms; onTick polls the session and, when a report is there, stops the timer and
 * passes it to showReport. That fills the list and moves the report into overlay_, where onChoose
 * looks a finding up by its row number, so the list must keep the order of the report's findings.
 * Cancelling does not stop the timer, because a cancelled session can still hand over a report.
 */
#include "PlaytestWindow.h"

#include <cstdio>

PlaytestWindow::PlaytestWindow(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "Playtest", wxDefaultPosition, wxSize(560, 420),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      timer_(this) {
    auto* panel = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    gauge_ = new wxGauge(panel, wxID_ANY, 1000);
    cancel_ = new wxButton(panel, wxID_CANCEL, "Cancel");
    bar->Add(gauge_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    bar->Add(cancel_, 0);
    summary_ = new wxStaticText(panel, wxID_ANY, "");
    findings_ = new wxListBox(panel, wxID_ANY);
    column->Add(bar, 0, wxEXPAND | wxALL, 8);
    column->Add(summary_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(findings_, 1, wxEXPAND | wxALL, 8);
    panel->SetSizer(column);
    Bind(wxEVT_TIMER, &PlaytestWindow::onTick, this);
    cancel_->Bind(wxEVT_BUTTON, &PlaytestWindow::onCancel, this);
    findings_->Bind(wxEVT_LISTBOX, &PlaytestWindow::onChoose, this);
    // Closing the window hides it; the report stays for the overlay.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (e.CanVeto()) {
            e.Veto();
            Hide();
        } else {
            // A close that cannot be vetoed goes on to the default handling, which destroys the
            // frame.
            e.Skip();
        }
    });
}

PlaytestWindow::~PlaytestWindow() {
    // The timer stops first, so that no tick asks the session for a report while it is being
    // ended; cancel() comes before wait(), so that the wait need not last for all the runs.
    timer_.Stop();
    session_.cancel();
    session_.wait();
}

void PlaytestWindow::start(const std::string& name, const std::string& text) {
    PlaytestOptions options;  // 20 runs of 2 minutes
    session_.start(name, text, options);
    gauge_->SetValue(0);
    cancel_->Enable();
    // The numbers in this text are written out, not taken from options, and have to change along
    // with the defaults.
    summary_->SetLabel("Playing " + wxString::FromUTF8(name) + ": 20 runs of 2 minutes...");
    findings_->Clear();
    timer_.Start(100);
    Show();
    Raise();
}

void PlaytestWindow::onTick(wxTimerEvent&) {
    // The gauge's range is 1000, so a progress of 0.25 shows as 250.
    gauge_->SetValue(static_cast<int>(session_.progress() * 1000));
    if (std::optional<PlaytestReport> report = session_.takeReport()) {
        timer_.Stop();
        showReport(std::move(*report));
    }
}

void PlaytestWindow::onCancel(wxCommandEvent&) {
    session_.cancel();
    cancel_->Disable();
}

void PlaytestWindow::showReport(PlaytestReport report) {
    cancel_->Disable();
    gauge_->SetValue(1000);
    char text[256];
    if (!report.levelRead) {
        summary_->SetLabel("The level cannot be played: " + wxString::FromUTF8(report.error));
        // An unread level has no results to draw. The overlay of an earlier report goes too, so
        // that overlay() gives null.
        overlay_.reset();
    } else {
        if (report.foodEaten > 0)
            std::snprintf(text, sizeof text,
                          "Goal reached in %d of %d runs; food: median %.1f s, worst %.1f s; "
                          "%zu crashes%s",
                          report.goalReached, report.runs, report.foodMedianSeconds,
                          report.foodWorstSeconds, report.crashes.size(),
                          report.cancelled ? " (cancelled)" : "");
        else
            std::snprintf(text, sizeof text, "Goal reached in %d of %d runs; no food eaten%s",
                          report.goalReached, report.runs, report.cancelled ? " (cancelled)" : "");
        summary_->SetLabel(text);
        for (const PlaytestFinding& f : report.findings)
            findings_->Append(wxString::FromUTF8(f.text));
        // The report is moved only here, after the summary and the list have read it.
        overlay_ = std::make_unique<PlaytestOverlay>(std::move(report));
    }
    if (onReport) onReport();
}

void PlaytestWindow::onChoose(wxCommandEvent&) {
    const int row = findings_->GetSelection();
    if (!overlay_ || row < 0 || row >= static_cast<int>(overlay_->report.findings.size())) return;
    const PlaytestFinding& f = overlay_->report.findings[static_cast<size_t>(row)];
    if (!f.node.empty() && onChooseNode) onChooseNode(f.node);
}
