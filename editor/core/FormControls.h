#pragma once

#include <optional>
#include <string>
#include <vector>

// The fields of a form or dialog, reached by control id. The program binds
// it to its widgets; the tests keep the fields in a table.
class FormControls {
public:
    virtual ~FormControls() = default;
    virtual std::string text(int id) const = 0;
    virtual void setText(int id, const std::string& text) = 0;
    virtual bool enabled(int id) const = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual bool checked(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;
    // Gives the field the focus, selects its whole text and scrolls it into view.
    virtual void focusAndSelectAll(int id) = 0;
    // A list's entries, and its current entry (-1: none).
    virtual void setListEntries(int id, const std::vector<std::string>& entries) = 0;
    virtual int currentEntry(int id) const = 0;
    virtual void setCurrentEntry(int id, int index) = 0;
    // Asks for a colour, starting from `current` ("#rrggbb"): the colour
    // chosen, or nothing when the choice was cancelled.
    virtual std::optional<std::string> chooseColour(int id, const std::string& current) {
        (void)id, (void)current;
        return std::nullopt;
    }
};
