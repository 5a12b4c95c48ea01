#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class CLevelMapDoc;
class EditorHost;
class FormControls;

// What the editor's forms share: numbers shown and read back as the C library
// does it, fields refused with a message, and the values one press of Apply
// stores gathered into one step of the document's history.
namespace formfields {

// `value` in printf's "%4.<decimals>f".
std::string fixed(double value, int decimals);

// The name of texture slot `slot` of the document; empty for a slot the
// table does not have.
std::string slotName(const CLevelMapDoc& doc, int slot);

// The file dialog for a floor's or wall's picture, in the profile's
// `textures_folder`. Returns the chosen file as the level stores it (see
// CLevelMapDoc::storedPath; an empty `workingFolder` is the process's working
// folder), or empty when the dialog was cancelled.
std::string chooseTexture(CLevelMapDoc& doc, const std::string& workingFolder);
// The same for one face of a sky box, in `cubemaps_folder`.
std::string chooseCubeMapFace(CLevelMapDoc& doc, const std::string& workingFolder);

// Reads the typed fields one after another. A value inside its range is
// returned; one outside shows `message` in a message box and gives its field
// the focus with its whole text selected, so after several refusals the
// focus is on the last of them.
class FieldReader {
public:
    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

    FieldReader(EditorHost& host, FormControls& controls) : host_(host), controls_(controls) {}
    // Leading digits, as atoi reads them (none: 0).
    std::optional<int> integer(int id, int low, int high, const std::string& message);
    // The longest number at the front, as strtod reads it (none: 0).
    std::optional<double> real(int id, double low, double high, const std::string& message);
    double real(int id) const;

private:
    template <class T>
    std::optional<T> check(int id, T value, T low, T high, const std::string& message);

    EditorHost& host_;
    FormControls& controls_;
};

}  // namespace formfields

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
