#pragma once

#include <wx/srchctrl.h>
#include <wx/wx.h>

#include <functional>
#include <string>
#include <vector>

class CLevelMapDoc;
class OutlinerPanel;

// The window's left side: a search field over the outliner (the rows whose
// names hold the text stay, with the rows they lie in) and, below, the undo
// history (the level as opened, then every step; choosing one undoes or
// redoes until the level stands as it did then).
class SidePanel : public wxPanel {
public:
    SidePanel(wxWindow* parent, CLevelMapDoc& doc);

    OutlinerPanel* outliner() const { return outliner_; }
    // The history's rows again from the document.
    void refreshHistory();

    // After a step was chosen in the history: the views draw again.
    std::function<void()> onChange;

private:
    CLevelMapDoc& doc_;
    wxSearchCtrl* search_;
    OutlinerPanel* outliner_;
    wxListBox* history_;
    std::vector<std::string> shown_;  // the history's rows as the list holds them
    bool updating_ = false;
};
