#pragma once

#include <wx/wx.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FormControls.h"

// One control of a form laid out in dialog units (the unit scales with the
// window's font, so the form keeps its proportions at any font size).
struct ControlPlace {
    enum Kind {
        GroupBox,
        Label,
        Edit,          // editable text field
        ReadOnlyEdit,  // text field that shows a value only
        Button,
        DefaultButton,
        CheckBox,
        ComboList,     // drop-down list of fixed entries
        SunkenText,    // centred text in a sunken frame
        Spin,          // up/down arrows without a field of their own
        ColourSwatch,  // a button showing a colour ("#rrggbb" is its text)
    };
    Kind kind;
    int id;  // the form's own id; 0 for labels and group boxes
    const char* text;
    int x, y, width, height;
    // For a field: the widest text it must show whole ("99" when not given).
    const char* sample = nullptr;
};

// A form laid out by sizers, from what it holds: titled groups of lines,
// each line a label and its cells side by side. Nothing is placed by hand:
// a new field is one more cell.
struct FormCell {
    ControlPlace::Kind kind;
    int id = 0;
    const char* text = "";  // a label's, button's or check box's words
    // A field: the widest text it must show whole ("99" when not given).
    const char* sample = nullptr;
    // Shown only while the control of this id shows (a field's caption or
    // range); 0: by its own state.
    int follows = 0;
    bool stretch = false;  // takes the line's room left over
};
struct FormLine {
    const char* label;  // on the left; empty for none
    std::vector<FormCell> cells;
};
struct FormGroup {
    const char* title;  // empty: the lines stand without a box
    std::vector<FormLine> lines;
};

// The fields of a window reached by the form's ids.
class MappedControls : public FormControls {
public:
    std::map<int, wxWindow*> byId;
    // Called when a control's state changes (enabled or not).
    std::function<void()> onStateChange;
    // What the colour swatches show, by id ("#rrggbb", or empty).
    std::map<int, std::string> swatchColours;

    wxWindow* find(int id) const;
    std::string text(int id) const override;
    void setText(int id, const std::string& text) override;
    bool enabled(int id) const override;
    void setEnabled(int id, bool enabled) override;
    bool checked(int id) const override;
    void setChecked(int id, bool checked) override;
    void focusAndSelectAll(int id) override;
    void setListEntries(int id, const std::vector<std::string>& entries) override;
    int currentEntry(int id) const override;
    void setCurrentEntry(int id, int index) override;
    std::optional<std::string> chooseColour(int id, const std::string& current) override;
};

// Builds the controls of `controls` in `parent`. Clicks, toggles and list
// choices call onCommand(id); a spin arrow calls onSpin(id, delta) with
// delta < 0 for the up arrow and > 0 for the down arrow. Returns the size
// the controls take, in pixels.
wxSize buildForm(wxWindow* parent, const std::vector<ControlPlace>& controls,
                 MappedControls& fields, std::function<void(int id)> onCommand,
                 std::function<void(int id, int delta)> onSpin);

// A form pane: the controls on a panel that scrolls when the pane is smaller.
class FormPanel : public wxScrolledWindow {
public:
    FormPanel(wxWindow* parent, const std::vector<ControlPlace>& controls);
    // A form of groups: it shows only what applies. A control the form
    // disables is hidden with the cells that follow it, a line left with
    // nothing to show goes, and so does a group (the Apply button and the
    // texts the form writes stay).
    FormPanel(wxWindow* parent, const std::vector<FormGroup>& groups);
    // Hides and shows the lines of a form of groups as the form's controls
    // are enabled now, and lays it out again.
    void showWhatApplies();
    // The width of a form of groups with every line shown.
    int widestForm() const { return widest_; }

    MappedControls fields;
    // Scrolls so that `control` and the row it stands in are in sight (the
    // form stays where it is when they are).
    void showControl(wxWindow* control);
    std::function<void(int id)> onCommand;
    std::function<void(int id, int delta)> onSpin;
    // A form of groups showed or hid lines.
    std::function<void()> onLayout;

private:
    struct Cell {
        wxWindow* window;
        int id, follows;
        bool own;  // shown by its own state (an input the form enables)
    };
    struct Line {
        std::vector<wxWindow*> label;
        std::vector<Cell> cells;
    };
    struct Group {
        wxWindow* box;  // nullptr: lines without a box
        wxSizer* sizer;
        std::vector<Line> lines;
    };
    std::vector<Group> groups_;
    bool layoutPending_ = false;
    int widest_ = 0;
};
