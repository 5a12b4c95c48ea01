/*
 * Shows the findings of the level check as rows and passes the node of a chosen row to onChoose.
 * Row i stands for findings_[i], so show() replaces the stored copy and the rows together.
 */
#include "CheckListPanel.h"

CheckListPanel::CheckListPanel(wxWindow* parent)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES) {
    AppendColumn("Kind", wxLIST_FORMAT_LEFT, FromDIP(80));
    AppendColumn("Level check", wxLIST_FORMAT_LEFT, FromDIP(900));
    // One handler serves both events: activating a row that is already selected chooses its node
    // again, which selection alone would not report.
    auto choose = [this](wxListEvent& e) {
        const long row = e.GetIndex();
        if (onChoose && row >= 0 && size_t(row) < findings_.size())
            onChoose(findings_[size_t(row)].node);
    };
    Bind(wxEVT_LIST_ITEM_SELECTED, choose);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, choose);
}

void CheckListPanel::show(const std::vector<Finding>& findings) {
    // Unchanged findings keep the list as it is (and the row the user chose).
    bool same = findings.size() == findings_.size();
    // The order counts too, and nodes are compared by address.
    for (size_t i = 0; same && i < findings.size(); ++i)
        same = findings[i].severity == findings_[i].severity &&
               findings[i].message == findings_[i].message && findings[i].node == findings_[i].node;
    if (same) return;
    findings_ = findings;
    Freeze();
    DeleteAllItems();
    for (size_t i = 0; i < findings_.size(); ++i) {
        const Finding& f = findings_[i];
        const long row = InsertItem(long(i), f.severity == Finding::Error ? "Error" : "Warning");
        SetItem(row, 1, wxString::FromUTF8(f.message));
        if (f.severity == Finding::Error) SetItemTextColour(row, wxColour(170, 0, 0));
    }
    Thaw();
}
