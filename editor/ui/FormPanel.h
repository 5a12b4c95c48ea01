#pragma once

#include <wx/wx.h>

#include <functional>
#include <map>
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
        ComboList,   // drop-down list of fixed entries
        SunkenText,  // centred text in a sunken frame
        Spin,        // up/down arrows without a field of their own
    };
    Kind kind;
    int id;  // the form's own id; 0 for labels and group boxes
    const char* text;
    int x, y, width, height;
    // For a field: the widest text it must show whole ("99" when not given).
    const char* sample = nullptr;
};

// The fields of a window reached by the form's ids.
class MappedControls : public FormControls {
public:
    std::map<int, wxWindow*> byId;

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

    MappedControls fields;
    // Scrolls so that `control` and the row it stands in are in sight (the
    // form stays where it is when they are).
    void showControl(wxWindow* control);
    std::function<void(int id)> onCommand;
    std::function<void(int id, int delta)> onSpin;
};
