#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CLevelMapDoc;
class EditorHost;
class FormControls;

// The fields one action changes, as one step of the document's history: a
// field given the value it already has is left out, and when nothing is left
// no step is made. The fields belong to nodes of the level, which outlive
// the steps that name them.
class FieldEdits {
public:
    template <class T>
    void set(T& field, T value) {
        if (field == value) return;
        T* target = &field;
        T old = field;
        apply_.push_back([target, value] { *target = value; });
        revert_.push_back([target, old] { *target = old; });
    }
    bool empty() const { return apply_.empty(); }
    // Makes the changes through the document as the step `name`.
    void commit(CLevelMapDoc& doc, const std::string& name);

private:
    std::vector<std::function<void()>> apply_, revert_;
};

// What the editor's forms share: numbers shown and read back as the C library
// does it, fields refused with a message, and the buttons of a form as a table.
struct ValueLimit;

namespace formfields {

// What a typed field shows beside it: "(0.1 to 1000 units)".
std::string rangeLabel(const ValueLimit& limit, const std::string& unit);
// The message a value out of `limit` is refused with: "Not a valid value for
// selection width! (valid range: 0.1 to 1000 units)".
std::string refusal(const std::string& what, const ValueLimit& limit, const std::string& unit);

// Whether `text` starts with a number (after blanks), as strtod reads it.
bool startsWithNumber(const std::string& text);

// `value` in printf's "%4.<decimals>f".
std::string fixed(double value, int decimals);
// A stored number as the field shows it: at least `decimals` decimals, and
// as many more as it takes to read back the very same float (0.125 shows
// 0.125, 2 shows 2.00 with two).
std::string exact(float value, int decimals);

// The name of texture slot `slot` of the document; empty for a slot the
// table does not have.
std::string slotName(const CLevelMapDoc& doc, int slot);

// Runs the host's file dialog in the folder the profile keeps under `key`
// (`fallbackFolder` when it keeps none); a confirmed choice writes its folder
// back. Returns the chosen full path, or empty when cancelled.
std::string chooseFile(EditorHost& host, bool open, const std::string& filter,
                       const std::string& extension, const std::string& key,
                       const std::string& fallbackFolder);
// The profile section every folder is kept in, and the level files' dialog.
constexpr const char* kProfileSection = "Coilquest";
constexpr const char* kLevelFilter = "Level Map Files (*.xml)|*.xml||";
// The Open and Save As dialogs for a level file, in `levels_folder`
// (`levelsFolder` when the profile keeps none).
std::string chooseLevelFile(EditorHost& host, bool open, const std::string& levelsFolder);

// The file dialog for a floor's or wall's picture, in the profile's
// `textures_folder`. Returns the chosen file as the level stores it (see
// CLevelMapDoc::storedPath; an empty `workingFolder` is the game's bin/ of
// the document's folders, or the process's working folder when those are
// the working directory), or empty when the dialog was cancelled.
std::string chooseTexture(CLevelMapDoc& doc, const std::string& workingFolder);
// The same for one face of a sky box, in `cubemaps_folder`.
std::string chooseCubeMapFace(CLevelMapDoc& doc, const std::string& workingFolder);

// Reads the typed fields one after another into `edits`. A value inside its
// range (both ends included) is stored into its field; one outside, or text
// that does not start with a number, shows `message` in a message box and
// gives its field the focus with its whole text selected, so after several
// refusals the focus is on the last of them.
class FieldReader {
public:
    FieldReader(EditorHost& host, FormControls& controls, FieldEdits& edits)
        : host_(host), controls_(controls), edits_(edits) {}
    // Leading digits, as atoi reads them.
    void integer(int id, int low, int high, const std::string& message, int& field);
    // The longest number at the front, as strtod reads it.
    void real(int id, double low, double high, const std::string& message, float& field);
    // The field's number, not checked.
    double real(int id) const;

private:
    template <class T>
    bool accepted(int id, T value, T low, T high, const std::string& message);

    EditorHost& host_;
    FormControls& controls_;
    FieldEdits& edits_;
};

// A button of a form and the action of the form it runs.
template <class Form>
struct Button {
    int id;
    void (Form::*action)();
};

// Runs the action of the button `id` of `form`; false when no button has it.
template <class Form, size_t N>
bool click(Form& form, const Button<Form> (&buttons)[N], int id) {
    for (const Button<Form>& button : buttons) {
        if (button.id == id) {
            (form.*button.action)();
            return true;
        }
    }
    return false;
}

}  // namespace formfields
