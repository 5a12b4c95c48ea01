/*
 * Builds forms from tables and lets the form code reach their controls by id. MappedControls reads
 * and writes through a map from id to window, which two builders fill: buildForm places controls
 * at measured dialog-unit positions, and the FormPanel constructor for groups nests sizers and
 * records the cells of each line. In a form of groups, enabling also decides visibility: a change
 * made by setEnabled reaches onStateChange, which queues one showWhatApplies. User actions travel
 * the other way, from a control's event to onCommand or onSpin with the id from the table.
 */
#include "FormPanel.h"

#include <wx/colordlg.h>
#include <wx/spinbutt.h>

#include <algorithm>

#include "FormLayout.h"

// Null for an id the form does not have. The methods below test for it or pass it to dynamic_cast,
// which gives null again, so setting a control that is not there does nothing.
wxWindow* MappedControls::find(int id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

// The swatch colours are asked first because a swatch is a button with an empty label. Until
// setText has given it a colour, its text is that empty label.
std::string MappedControls::text(int id) const {
    auto swatch = swatchColours.find(id);
    if (swatch != swatchColours.end()) return swatch->second;
    if (auto* t = dynamic_cast<wxTextCtrl*>(find(id))) return t->GetValue().utf8_string();
    if (auto* w = find(id)) return w->GetLabel().utf8_string();
    return {};
}

void MappedControls::setText(int id, const std::string& text) {
    const wxString value = wxString::FromUTF8(text);
    wxWindow* w = find(id);
    // makeSwatch gives its buttons this window name, and it is the only thing that tells a swatch
    // from any other button here.
    if (w && w->GetName() == "swatch") {
        // The colour is its face (no colour: the pane's own) and its text.
        swatchColours[id] = text;
        wxColour colour(value);
        w->SetBackgroundColour(colour.IsOk() ? colour : wxNullColour);
        w->Refresh();
        return;
    }
    // A field that already shows the value is left alone, so its caret and selection stay where
    // the user put them.
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) {
        // ChangeValue: no text event, the form changes its own field.
        if (t->GetValue() != value) t->ChangeValue(value);
    } else if (auto* w = find(id)) {
        w->SetLabel(value);
    }
}

bool MappedControls::enabled(int id) const {
    auto* w = find(id);
    // IsEnabled also asks the parents, so a control in a disabled pane counts as disabled here,
    // whereas setEnabled looks only at the control's own flag.
    return w && w->IsEnabled();
}

void MappedControls::setEnabled(int id, bool enabled) {
    auto* w = find(id);
    // Setting the state a control already has must not report a change, or each refresh of the
    // form would queue a new layout.
    if (!w || w->IsThisEnabled() == enabled) return;
    w->Enable(enabled);
    if (onStateChange) onStateChange();
}

// Only asks: the swatch keeps its colour until the caller passes the result to setText. Cancel
// gives nullopt. A choice comes back in lower case, so red 255, green 128, blue 0 is "#ff8000".
std::optional<std::string> MappedControls::chooseColour(int id, const std::string& current) {
    wxWindow* w = find(id);
    wxColourData data;
    data.SetColour(wxColour(wxString::FromUTF8(current)));
    wxColourDialog dialog(w ? wxGetTopLevelParent(w) : nullptr, &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetColourData().GetColour().GetAsString(wxC2S_HTML_SYNTAX).Lower().utf8_string();
}

bool MappedControls::checked(int id) const {
    auto* c = dynamic_cast<wxCheckBox*>(find(id));
    return c && c->GetValue();
}

void MappedControls::setChecked(int id, bool checked) {
    // SetValue sends no checkbox event, so filling the form does not run its commands.
    if (auto* c = dynamic_cast<wxCheckBox*>(find(id))) c->SetValue(checked);
}

void MappedControls::focusAndSelectAll(int id) {
    if (auto* t = dynamic_cast<wxTextCtrl*>(find(id))) {
        t->SetFocus();
        t->SelectAll();
        // Done last, so that a value longer than the field shows its beginning.
        t->ShowPosition(0);
    }
}

// Replacing the entries also drops the selection, so setCurrentEntry has to come after this call.
void MappedControls::setListEntries(int id, const std::vector<std::string>& entries) {
    if (auto* c = dynamic_cast<wxChoice*>(find(id))) {
        c->Clear();
        for (const std::string& e : entries) c->Append(wxString::FromUTF8(e));
        c->SetSelection(wxNOT_FOUND);
    }
}

int MappedControls::currentEntry(int id) const {
    auto* c = dynamic_cast<wxChoice*>(find(id));
    // -1 stands both for no selection and for an id that is not a list.
    return c ? c->GetSelection() : -1;
}

// A negative index clears the selection; any other must be the index of an existing entry.
void MappedControls::setCurrentEntry(int id, int index) {
    if (auto* c = dynamic_cast<wxChoice*>(find(id)))
        c->SetSelection(index < 0 ? wxNOT_FOUND : index);
}

namespace {

// A small button whose face is a colour (the form's text for it is
// "#rrggbb"); a click is the form's command.
wxWindow* makeSwatch(wxWindow* parent, int id, const std::function<void(int)>& onCommand) {
    // Follows the font: a character height of 16 gives a side of 24 and a button 36 wide.
    const int side = parent->GetCharHeight() * 3 / 2;
    auto* b = new wxButton(parent, id, "", wxDefaultPosition, wxSize(side * 3 / 2, side),
                           wxBU_EXACTFIT, wxDefaultValidator, "swatch");
    b->SetToolTip("Choose the colour");
    // The callback is captured by value because the button outlives this call.
    b->Bind(wxEVT_BUTTON, [onCommand, id](wxCommandEvent&) {
        if (onCommand) onCommand(id);
    });
    return b;
}

}  // namespace

// Works in three passes: create the controls, work out what each needs, place them. `made`,
// `items` and the placed rectangles all keep the order of `controls`, so one index means the same
// control in each. The parent owns the windows and `fields` only points at them. The result is the
// pixel extent of the whole form, which the caller uses to size its window or scroll area.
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
    // Found before anything is made: the fields usually come before the button in the table, yet
    // their Enter handlers capture its id. With several default buttons the last one counts; with
    // none the id stays 0.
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
                // Without automatic resizing, a label keeps the place the layout gave it when a
                // range is written into it later.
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
                // Text is set on the inner label, but it is the frame that gets measured and
                // placed.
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
                    // wxEVT_TEXT_ENTER is sent only with this style, so in a form without a
                    // default button Enter keeps its usual meaning.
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
                // The id is copied from the table row, as `c` is only a reference into a table
                // that need not outlive the button.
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
            case ControlPlace::ColourSwatch:
                w = makeSwatch(parent, c.id, onCommand);
                break;
            case ControlPlace::Spin: {
                auto* s = new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize,
                                           wxSP_VERTICAL | wxSP_ARROW_KEYS);
                s->SetRange(0, 100);
                s->SetValue(50);
                // Each arrow press is one step; the position goes back to the
                // middle so the arrows never stop at an end.
                s->Bind(wxEVT_SPIN_UP, [onSpin, s, cid = c.id](wxSpinEvent& e) {
                    // The veto keeps the button from moving to its own new position, and SetValue
                    // then puts it back at 50.
                    e.Veto();
                    s->SetValue(50);
                    // Up is passed on as -1 and down as +1, so a receiver that wants the up arrow
                    // to raise a value has to subtract the delta.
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
        // Controls with id 0 cannot be reached later, and an id used twice would reach only the
        // last control made.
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
        // Dialog units are quarters of the average character width and eighths of its height. With
        // characters of 8 by 16 pixels, a field at 69, 39 of 26 by 12 units becomes 138, 78 and 52
        // by 24 pixels.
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
                // Turns the width of the sample text into that of a whole field, borders included.
                // Without a sample, room for "99" is asked for, so in practice the width from the
                // table decides.
                need = static_cast<wxTextCtrl*>(w)->GetSizeFromTextSize(
                    w->GetTextExtent(c.sample ? c.sample : "99"));
                break;
            case ControlPlace::SunkenText:  // its text is set later, centred in whatever width
                // Measures the label inside, since the frame is what `w` points at; the row
                // therefore needs an id. The extra 4 pixels of height leave room for the sunken
                // border, and a width of 0 lets the table's width stand.
                need = fields.find(c.id)->GetBestSize() + wxSize(8, 4);
                need.x = 0;
                break;
            default:
                break;
        }
        // Boxes state no need of their own and are marked instead, so the layout can tell a frame
        // from the controls within it.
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

// Creates every cell the table describes, whether or not it applies at first, and keeps a record
// of groups, lines and cells. showWhatApplies later only shows and hides these windows, so
// pointers in `fields` stay valid whatever is selected.
FormPanel::FormPanel(wxWindow* parent, const std::vector<FormGroup>& groups)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(300, 300),
                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL) {
    // Looks up onCommand when an event arrives, not now, so the owner can set it after the panel
    // is made.
    auto command = [this](int id) {
        if (onCommand) onCommand(id);
    };
    int defaultId = 0;
    for (const FormGroup& g : groups)
        for (const FormLine& l : g.lines)
            for (const FormCell& c : l.cells)
                if (c.kind == ControlPlace::DefaultButton) defaultId = c.id;
    // Spacing follows the font: a character width of 8 gives a gap of 5, and 10 between a label
    // and its cells.
    const int gap = GetCharWidth() / 2 + 1;
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const FormGroup& g : groups) {
        Group group{nullptr, nullptr, {}};
        wxWindow* parentOfCells = this;
        wxSizer* lines = nullptr;
        if (g.title && *g.title) {
            auto* boxSizer = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(g.title));
            group.box = boxSizer->GetStaticBox();
            // The cells of a titled group are children of its box, while those of an untitled one
            // are children of the panel itself.
            parentOfCells = group.box;
            lines = boxSizer;
            group.sizer = boxSizer;
            column->Add(boxSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
        } else {
            lines = new wxBoxSizer(wxVERTICAL);
            group.sizer = lines;
            column->Add(lines, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
        }
        // The labels of a group in one column.
        int labelWidth = 0;
        for (const FormLine& l : g.lines)
            if (l.label && *l.label)
                labelWidth = std::max(labelWidth, parentOfCells->GetTextExtent(l.label).x);
        for (const FormLine& l : g.lines) {
            Line line;
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            // As soon as one line of the group has a label, each line gets one, empty or not, so
            // that the cells start in one column. In a group without labels the cells start at the
            // left edge.
            if (labelWidth > 0) {
                auto* label = new wxStaticText(parentOfCells, wxID_ANY,
                                               wxString::FromUTF8(l.label ? l.label : ""));
                label->SetMinSize(wxSize(labelWidth, -1));
                row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap * 2);
                line.label.push_back(label);
            }
            for (const FormCell& c : l.cells) {
                const wxString text = wxString::FromUTF8(c.text ? c.text : "");
                const int id = c.id ? c.id : wxID_ANY;
                wxWindow* w = nullptr;
                wxWindow* field = nullptr;
                // An own cell decides by its enabled state whether it shows. One that follows
                // another id takes that control's state instead.
                bool own = c.follows == 0;
                switch (c.kind) {
                    case ControlPlace::Label: {
                        auto* t = new wxStaticText(parentOfCells, id, text);
                        // Labels with an id are the ones whose text the form changes, such as the
                        // ranges, and they are set smaller than the fixed captions.
                        if (c.id) t->SetFont(t->GetFont().Smaller());
                        w = t;
                        own = false;
                        break;
                    }
                    case ControlPlace::SunkenText: {
                        auto* frame = new wxPanel(parentOfCells, wxID_ANY, wxDefaultPosition,
                                                  wxDefaultSize, wxBORDER_SUNKEN);
                        auto* label =
                            new wxStaticText(frame, id, text, wxDefaultPosition, wxDefaultSize,
                                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
                        auto* sizer = new wxBoxSizer(wxVERTICAL);
                        sizer->Add(label, 0, wxEXPAND | wxALL, 3);
                        frame->SetSizer(sizer);
                        field = label;
                        w = frame;
                        own = false;
                        break;
                    }
                    case ControlPlace::Edit:
                    case ControlPlace::ReadOnlyEdit: {
                        const bool readOnly = c.kind == ControlPlace::ReadOnlyEdit;
                        auto* t = new wxTextCtrl(
                            parentOfCells, id, "", wxDefaultPosition, wxDefaultSize,
                            readOnly ? wxTE_READONLY : (defaultId ? wxTE_PROCESS_ENTER : 0));
                        if (!readOnly)
                            t->Bind(wxEVT_TEXT_ENTER,
                                    [command, defaultId](wxCommandEvent&) { command(defaultId); });
                        const wxSize need =
                            t->GetSizeFromTextSize(t->GetTextExtent(c.sample ? c.sample : "99"));
                        // Only the width is fixed; -1 leaves the height to the control.
                        t->SetMinSize(wxSize(need.x, -1));
                        t->SetInitialSize(wxSize(need.x, -1));
                        w = t;
                        break;
                    }
                    case ControlPlace::Button:
                    case ControlPlace::DefaultButton: {
                        auto* b = new wxButton(parentOfCells, id, text, wxDefaultPosition,
                                               wxDefaultSize, wxBU_EXACTFIT);
                        b->Bind(wxEVT_BUTTON,
                                [command, cid = c.id](wxCommandEvent&) { command(cid); });
                        w = b;
                        // A default button is not an own cell, so it stays in sight even while it
                        // is disabled.
                        own = c.kind == ControlPlace::Button;
                        break;
                    }
                    case ControlPlace::CheckBox: {
                        auto* b = new wxCheckBox(parentOfCells, id, text);
                        b->Bind(wxEVT_CHECKBOX,
                                [command, cid = c.id](wxCommandEvent&) { command(cid); });
                        w = b;
                        break;
                    }
                    case ControlPlace::ComboList: {
                        auto* l = new wxChoice(parentOfCells, id);
                        l->Bind(wxEVT_CHOICE,
                                [command, cid = c.id](wxCommandEvent&) { command(cid); });
                        w = l;
                        break;
                    }
                    case ControlPlace::ColourSwatch:
                        w = makeSwatch(parentOfCells, c.id, command);
                        break;
                    case ControlPlace::GroupBox:
                    case ControlPlace::Spin:
                        continue;  // not made in a form of groups
                }
                // The first thing in a row gets no gap on its left, which keeps rows without a
                // label flush with the edge.
                const bool first = line.cells.empty() && line.label.empty();
                row->Add(w, c.stretch ? 1 : 0, wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT),
                         first ? 0 : gap);
                if (c.id) fields.byId[c.id] = field ? field : w;
                // States are looked up by id, so a cell with id 0 cannot own one; it shows unless
                // it follows a control that does not.
                line.cells.push_back({w, c.id, c.follows, own && c.id != 0});
            }
            lines->Add(row, 0, wxEXPAND | wxALL, 1);
            group.lines.push_back(line);
        }
        groups_.push_back(group);
    }
    column->AddSpacer(gap);
    SetSizer(column);
    // Measured while everything is still shown, so it covers the widest group and not just those
    // that apply now. It must stay before the first showWhatApplies.
    widest_ = column->GetMinSize().x;
    SetScrollRate(8, 8);
    // Filling the form may enable and disable many controls in a row. The first change queues the
    // layout and the rest find it pending, so it runs once, after the current event, with all
    // states final.
    fields.onStateChange = [this] {
        if (layoutPending_) return;
        layoutPending_ = true;
        CallAfter([this] { showWhatApplies(); });
    };
    showWhatApplies();
}

void FormPanel::showWhatApplies() {
    // Cleared first, so a state change made while this runs queues another layout.
    layoutPending_ = false;
    // A panel built from ControlPlace rows has no groups and no sizer, and the code below needs
    // both.
    if (groups_.empty()) return;
    // What each input shows as: by its own state; the rest by what they follow.
    std::map<int, bool> shown;
    // Own states are collected for the whole form first, since a cell may follow a control that
    // comes later in the table.
    for (const Group& g : groups_)
        for (const Line& l : g.lines)
            for (const Cell& c : l.cells)
                if (c.own) shown[c.id] = c.window->IsThisEnabled();
    // A cell that follows an id which is no own cell stays hidden, and following does not chain.
    // With kWidth disabled and kDepth enabled, the first size line stays for the depth, while the
    // line holding only kWidthRange goes.
    auto cellShown = [&](const Cell& c) {
        if (c.follows) return shown.count(c.follows) > 0 && shown[c.follows];
        return c.own ? shown[c.id] : true;
    };
    for (Group& g : groups_) {
        // A line shows while one of its cells does; a group while a line does.
        std::vector<bool> lineShown;
        bool anyLine = false;
        for (const Line& l : g.lines) {
            bool any = false;
            for (const Cell& c : l.cells) any = any || cellShown(c);
            lineShown.push_back(any);
            anyLine = anyLine || any;
        }
        // This shows or hides everything inside the group, nested rows included. The single lines
        // and cells must therefore be set after it, or they would all reappear.
        GetSizer()->Show(g.sizer, anyLine, true);
        if (!anyLine) continue;
        for (size_t i = 0; i < g.lines.size(); ++i) {
            for (wxWindow* w : g.lines[i].label) w->Show(lineShown[i]);
            for (const Cell& c : g.lines[i].cells) c.window->Show(lineShown[i] && cellShown(c));
        }
    }
    // Hidden rows give up their space only with a new layout, and the scroll range has to shrink
    // or grow with them.
    Layout();
    FitInside();
    SetVirtualSize(GetSizer()->GetMinSize());
    if (onLayout) onLayout();
}

// Made at a size of its own until the splitter places it: the desktop's
// scroll bars complain when laid out in a window of almost no size.
FormPanel::FormPanel(wxWindow* parent, const std::vector<ControlPlace>& controls)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 300),
                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL) {
    // Controls in this kind of form stand at fixed places without a sizer, and onStateChange stays
    // unset: disabling one greys it but does not hide it.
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
    // Without a vertical scroll step there is nothing to scroll, and the division below would be
    // by zero.
    if (rateY <= 0) return;
    // The view start counts in scroll steps, so it is multiplied by the rate to compare with
    // pixels.
    const wxRect shown(GetViewStart().x * rateX, GetViewStart().y * rateY, GetClientSize().x,
                       GetClientSize().y);
    // The control in the form's own coordinates, with a line above it for
    // its group's title.
    const wxPoint at = CalcUnscrolledPosition(control->GetPosition());
    const int margin = control->GetCharHeight() * 2;
    const wxRect wanted(at.x, at.y - margin, control->GetSize().x, control->GetSize().y + margin);
    // A control that is wholly in sight, title line included, does not move the form.
    if (shown.Contains(wanted.GetTopLeft()) && shown.Contains(wanted.GetBottomRight())) return;
    // -1 leaves the horizontal position alone. The division rounds down, so the wanted top is
    // never cut off: a control at 500 with a margin of 32 wants 468, and at 8 pixels a step the
    // view starts at step 58, pixel 464.
    Scroll(-1, std::max(0, wanted.y) / rateY);
}
