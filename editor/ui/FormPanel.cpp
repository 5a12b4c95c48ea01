#include "FormPanel.h"

#include <wx/spinbutt.h>

#include <algorithm>

#include "FormLayout.h"

wxWindow* MappedControls::find(int id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

std::string MappedControls::text(int id) const {
    if (auto* t = dynamic_cast<wxTextCtrl*>(find(id))) return t->GetValue().utf8_string();
    if (auto* w = find(id)) return w->GetLabel().utf8_string();
    return {};
}

void MappedControls::setText(int id, const std::string& text) {
    const wxString value = wxString::FromUTF8(text);
    if (auto* t = dynamic_cast<wxTextCtrl*>(find(id))) {
        // ChangeValue: no text event, the form changes its own field.
        if (t->GetValue() != value) t->ChangeValue(value);
    } else if (auto* w = find(id)) {
        w->SetLabel(value);
    }
}

bool MappedControls::enabled(int id) const {
    auto* w = find(id);
    return w && w->IsEnabled();
}

void MappedControls::setEnabled(int id, bool enabled) {
    if (auto* w = find(id)) w->Enable(enabled);
}

bool MappedControls::checked(int id) const {
    auto* c = dynamic_cast<wxCheckBox*>(find(id));
    return c && c->GetValue();
}

void MappedControls::setChecked(int id, bool checked) {
    if (auto* c = dynamic_cast<wxCheckBox*>(find(id))) c->SetValue(checked);
}

void MappedControls::focusAndSelectAll(int id) {
    if (auto* t = dynamic_cast<wxTextCtrl*>(find(id))) {
        t->SetFocus();
        t->SelectAll();
        t->ShowPosition(0);
    }
}

void MappedControls::setListEntries(int id, const std::vector<std::string>& entries) {
    if (auto* c = dynamic_cast<wxChoice*>(find(id))) {
        c->Clear();
        for (const std::string& e : entries) c->Append(wxString::FromUTF8(e));
        c->SetSelection(wxNOT_FOUND);
    }
}

int MappedControls::currentEntry(int id) const {
    auto* c = dynamic_cast<wxChoice*>(find(id));
    return c ? c->GetSelection() : -1;
}

void MappedControls::setCurrentEntry(int id, int index) {
    if (auto* c = dynamic_cast<wxChoice*>(find(id)))
        c->SetSelection(index < 0 ? wxNOT_FOUND : index);
}

wxSize buildForm(wxWindow* parent, const std::vector<ControlPlace>& controls,
                 MappedControls& fields, std::function<void(int id)> onCommand,
                 std::function<void(int id, int delta)> onSpin) {
    // The controls are made first and placed afterwards (see formlayout):
    // dialog units follow the font, but the desktop's fields, buttons and
    // texts may need more room than the units give.
    //
    // Enter in a field presses the form's default button. A window has one
    // default button, and the two form panes share the main window: so each
    // form answers Enter in its own fields itself, and only a dialog makes
    // its button the window's default.
    int defaultId = 0;
    for (const ControlPlace& c : controls)
        if (c.kind == ControlPlace::DefaultButton) defaultId = c.id;
    const bool ownWindow = parent->IsTopLevel();
    std::vector<wxWindow*> made;
    for (const ControlPlace& c : controls) {
        const wxString text = wxString::FromUTF8(c.text ? c.text : "");
        const int id = c.id ? c.id : wxID_ANY;
        wxWindow* w = nullptr;
        wxWindow* field = nullptr;  // what the form's id reaches, when not `w`
        switch (c.kind) {
            case ControlPlace::GroupBox:
                w = new wxStaticBox(parent, wxID_ANY, text);
                break;
            case ControlPlace::Label:
                w = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
                break;
            case ControlPlace::SunkenText: {
                // The desktop draws no frame around a plain text: the text sits
                // centred in a sunken panel, and the form reaches the text.
                auto* frame = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_SUNKEN);
                auto* label = new wxStaticText(frame, id, text, wxDefaultPosition, wxDefaultSize,
                                               wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
                auto* sizer = new wxBoxSizer(wxVERTICAL);
                sizer->AddStretchSpacer();
                sizer->Add(label, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
                sizer->AddStretchSpacer();
                frame->SetSizer(sizer);
                field = label;
                w = frame;
                break;
            }
            case ControlPlace::Edit:
            case ControlPlace::ReadOnlyEdit:
                if (c.kind == ControlPlace::ReadOnlyEdit) {
                    w = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxDefaultSize,
                                       wxTE_READONLY);
                } else {
                    w = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxDefaultSize,
                                       defaultId ? wxTE_PROCESS_ENTER : 0);
                    w->Bind(wxEVT_TEXT_ENTER, [onCommand, defaultId](wxCommandEvent&) {
                        if (onCommand) onCommand(defaultId);
                    });
                }
                break;
            case ControlPlace::Button:
            case ControlPlace::DefaultButton: {
                auto* b =
                    new wxButton(parent, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
                if (c.kind == ControlPlace::DefaultButton && ownWindow) b->SetDefault();
                b->Bind(wxEVT_BUTTON, [onCommand, cid = c.id](wxCommandEvent&) {
                    if (onCommand) onCommand(cid);
                });
                w = b;
                break;
            }
            case ControlPlace::CheckBox: {
                auto* b = new wxCheckBox(parent, id, text);
                b->Bind(wxEVT_CHECKBOX, [onCommand, cid = c.id](wxCommandEvent&) {
                    if (onCommand) onCommand(cid);
                });
                w = b;
                break;
            }
            case ControlPlace::ComboList: {
                auto* l = new wxChoice(parent, id);
                l->Bind(wxEVT_CHOICE, [onCommand, cid = c.id](wxCommandEvent&) {
                    if (onCommand) onCommand(cid);
                });
                w = l;
                break;
            }
            case ControlPlace::Spin: {
                auto* s = new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize,
                                           wxSP_VERTICAL | wxSP_ARROW_KEYS);
                s->SetRange(0, 100);
                s->SetValue(50);
                // Each arrow press is one step; the position goes back to the
                // middle so the arrows never stop at an end.
                s->Bind(wxEVT_SPIN_UP, [onSpin, s, cid = c.id](wxSpinEvent& e) {
                    e.Veto();
                    s->SetValue(50);
                    if (onSpin) onSpin(cid, -1);
                });
                s->Bind(wxEVT_SPIN_DOWN, [onSpin, s, cid = c.id](wxSpinEvent& e) {
                    e.Veto();
                    s->SetValue(50);
                    if (onSpin) onSpin(cid, +1);
                });
                w = s;
                break;
            }
        }
        made.push_back(w);
        if (c.id) fields.byId[c.id] = field ? field : w;
    }

    // What each control needs against what its units give; the layout grows
    // controls in place and stretches the form only as far as they would meet.
    const int listUnits =
        12;  // a list's height in the table is its drop-down's; closed it is a field
    std::vector<formlayout::Item> items;
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlPlace& c = controls[i];
        wxWindow* w = made[i];
        formlayout::Item item;
        const wxPoint p = parent->ConvertDialogToPixels(wxPoint(c.x, c.y));
        const wxSize s = parent->ConvertDialogToPixels(
            wxSize(c.width, c.kind == ControlPlace::ComboList ? listUnits : c.height));
        item.slot = {p.x, p.y, s.x, s.y};
        wxSize need = w->GetBestSize();
        switch (c.kind) {
            case ControlPlace::GroupBox:
                item.box = true;
                break;
            case ControlPlace::Edit:
            case ControlPlace::ReadOnlyEdit:
                need = static_cast<wxTextCtrl*>(w)->GetSizeFromTextSize(
                    w->GetTextExtent(c.sample ? c.sample : "99"));
                break;
            case ControlPlace::SunkenText:  // its text is set later, centred in whatever width
                need = fields.find(c.id)->GetBestSize() + wxSize(8, 4);
                need.x = 0;
                break;
            default:
                break;
        }
        if (!item.box) {
            item.needWidth = need.x;
            item.needHeight = need.y;
        }
        items.push_back(item);
    }
    const formlayout::Result placed = formlayout::layout(items);
    for (size_t i = 0; i < controls.size(); ++i) {
        const formlayout::Rect& r = placed.rects[i];
        made[i]->SetSize(r.x, r.y, r.width, r.height);
    }
    return wxSize(placed.width, placed.height);
}

// Made at a size of its own until the splitter places it: the desktop's
// scroll bars complain when laid out in a window of almost no size.
FormPanel::FormPanel(wxWindow* parent, const std::vector<ControlPlace>& controls)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 300),
                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL) {
    const wxSize extent = buildForm(
        this, controls, fields,
        [this](int id) {
            if (onCommand) onCommand(id);
        },
        [this](int id, int delta) {
            if (onSpin) onSpin(id, delta);
        });
    SetVirtualSize(extent + wxSize(8, 8));
    SetScrollRate(8, 8);
}

void FormPanel::showControl(wxWindow* control) {
    int rateX = 1, rateY = 1;
    GetScrollPixelsPerUnit(&rateX, &rateY);
    if (rateY <= 0) return;
    const wxRect shown(GetViewStart().x * rateX, GetViewStart().y * rateY, GetClientSize().x,
                       GetClientSize().y);
    // The control in the form's own coordinates, with a line above it for
    // its group's title.
    const wxPoint at = CalcUnscrolledPosition(control->GetPosition());
    const int margin = control->GetCharHeight() * 2;
    const wxRect wanted(at.x, at.y - margin, control->GetSize().x, control->GetSize().y + margin);
    if (shown.Contains(wanted.GetTopLeft()) && shown.Contains(wanted.GetBottomRight())) return;
    Scroll(-1, std::max(0, wanted.y) / rateY);
}
