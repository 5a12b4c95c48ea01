/*
 * Stacks the filter field, the outliner and the undo history in one column and ties them together.
 * Typed text goes to the outliner's setFilter(). A chosen history row takes the document to that
 * step through historysteps::goTo; then refreshHistory() reads the rows back and onChange tells
 * the owner. updating_ marks the list's changes made by the code, which are not choices.
 */
#include "SidePanel.h"

#include "CLevelMapDoc.h"
#include "HistorySteps.h"
#include "OutlinerPanel.h"

SidePanel::SidePanel(wxWindow* parent, CLevelMapDoc& doc) : wxPanel(parent), doc_(doc) {
    search_ =
        new wxSearchCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    search_->SetName("outline_filter");
    search_->SetDescriptiveText("Filter the outline");
    search_->ShowCancelButton(true);
    outliner_ = new OutlinerPanel(this, doc);
    auto* caption = new wxStaticText(this, wxID_ANY, "History");
    history_ = new wxListBox(this, wxID_ANY);
    history_->SetName("history");

    // The two lists share the height three to one, whatever their rows ask.
    outliner_->SetMinSize(wxSize(-1, outliner_->GetCharHeight() * 6));
    history_->SetMinSize(wxSize(-1, history_->GetCharHeight() * 4));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(search_, 0, wxEXPAND | wxALL, 2);
    column->Add(outliner_, 3, wxEXPAND);
    column->Add(caption, 0, wxLEFT | wxTOP, 4);
    column->Add(history_, 1, wxEXPAND | wxTOP, 2);
    SetSizer(column);

    auto filter = [this](wxCommandEvent&) {
        outliner_->setFilter(search_->GetValue().utf8_string());
    };
    search_->Bind(wxEVT_TEXT, filter);
    search_->Bind(wxEVT_SEARCHCTRL_CANCEL_BTN, [this](wxCommandEvent&) {
        search_->Clear();
        // The filter goes whether or not Clear() sends a text event; a second call with the same
        // text returns at once.
        outliner_->setFilter("");
    });
    history_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
        if (updating_ || e.GetSelection() < 0) return;
        // The list's index serves as the step's number, because refreshHistory() adds one item for
        // each row, in order.
        historysteps::goTo(doc_, size_t(e.GetSelection()));
        refreshHistory();
        if (onChange) onChange();
    });
}

void SidePanel::refreshHistory() {
    const std::vector<historysteps::Row> rows = historysteps::rows(doc_);
    std::vector<std::string> shown;
    int current = -1;
    for (size_t k = 0; k < rows.size(); ++k) {
        // Steps undone stand in brackets: a new change drops them.
        shown.push_back(rows[k].done ? rows[k].name : "(" + rows[k].name + ")");
        if (rows[k].current) current = int(k);
    }
    updating_ = true;
    // Set() replaces all items and loses the selection and scroll position, so a list with the
    // same texts is left alone.
    if (shown != shown_) {
        shown_ = shown;
        wxArrayString items;
        for (const std::string& s : shown_) items.Add(wxString::FromUTF8(s));
        history_->Set(items);
    }
    if (current >= 0 && history_->GetSelection() != current) {
        history_->SetSelection(current);
        history_->EnsureVisible(current);
    }
    updating_ = false;
}
