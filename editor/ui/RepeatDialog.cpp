/*
 * Asks for the values of a repeat in a modal dialog. The fields start from last; on OK
 * arrange::readRepeatStep parses their texts, and the dialog closes only when that gives a step.
 * The handler captures local variables by reference, which holds because ShowModal() returns
 * before they go out of scope.
 */
#include "RepeatDialog.h"

#include <string>

namespace {
// Writes a number for a text field without its trailing zeros. std::to_string gives six decimals,
// so 22.5 goes from "22.500000" to "22.5", and 0.0000001 shows as "0". Nothing is removed once the
// dot is gone, so 10 shows as "10" and not as "1".
wxString shown(double v) {
    std::string text = std::to_string(v);
    // "1.500000" -> "1.5", "2.000000" -> "2".
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        const bool dot = text.back() == '.';
        text.pop_back();
        if (dot) break;
    }
    return wxString::FromUTF8(text);
}
}  // namespace

std::optional<arrange::RepeatStep> askRepeatStep(wxWindow* parent,
                                                 const arrange::RepeatStep& last) {
    wxDialog dialog(parent, wxID_ANY, "Repeat");
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    // Adds a caption and its text box as one row of the two-column grid. Both are children of the
    // dialog, which deletes them; the returned pointer is good only while the dialog lives.
    auto field = [&](const char* caption, const wxString& value, const char* name) {
        grid->Add(new wxStaticText(&dialog, wxID_ANY, caption), 0, wxALIGN_CENTRE_VERTICAL);
        auto* text = new wxTextCtrl(&dialog, wxID_ANY, value);
        text->SetName(name);
        grid->Add(text, 1, wxEXPAND);
        return text;
    };
    wxTextCtrl* count = field("&Copies:", wxString::Format("%d", last.count), "repeat_count");
    wxTextCtrl* dx = field("Step along &x:", shown(last.dx), "repeat_dx");
    wxTextCtrl* dz = field("Step along &z:", shown(last.dz), "repeat_dz");
    wxTextCtrl* angle = field("&Angle (degrees):", shown(last.angle), "repeat_angle");
    const wxString kinds[] = {"In a &row (each copy a step further)",
                              "In a r&ing (about the point a step from the middle)"};
    auto* kind = new wxRadioBox(&dialog, wxID_ANY, "Copies", wxDefaultPosition, wxDefaultSize, 2,
                                kinds, 1, wxRA_SPECIFY_COLS);
    kind->SetSelection(last.ring ? 1 : 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL | wxEXPAND, 10);
    column->Add(kind, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    column->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    dialog.SetSizerAndFit(column);
    count->SetFocus();
    count->SelectAll();
    std::optional<arrange::RepeatStep> step;
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent& event) {
            std::string why;
            step = arrange::readRepeatStep(
                count->GetValue().utf8_string(), dx->GetValue().utf8_string(),
                dz->GetValue().utf8_string(), angle->GetValue().utf8_string(),
                kind->GetSelection() == 1, &why);
            if (!step) {
                wxMessageBox(wxString::FromUTF8(why), "Repeat", wxOK | wxICON_WARNING, &dialog);
                return;
            }
            // Skipping lets the dialog's own OK handling run, which closes it. The return above
            // does not get here, so the texts stay open for correction.
            event.Skip();
        },
        wxID_OK);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return step;
}
