/*
 * Turns the level's numbers into field text and back, and runs the dialogs that pick level files
 * and pictures. A FieldReader checks typed fields one by one and collects the accepted values in a
 * FieldEdits, which leaves the level untouched until commit() hands them to the document as one
 * step. A refused field adds nothing and does not hold back the others.
 */
#include "FormFields.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "CLevelMapDoc.h"
#include "EditorHost.h"
#include "FormControls.h"
#include "ValueLimits.h"
#include "XmlElement.h"
#include "commands/ChangeFieldsCommand.h"

namespace formfields {

std::string rangeLabel(const ValueLimit& limit, const std::string& unit) {
    return "(" + limit.rangeText() + (unit.empty() ? "" : " " + unit) + ")";
}

std::string refusal(const std::string& what, const ValueLimit& limit, const std::string& unit) {
    return "Not a valid value for " + what + "! (valid range: " + limit.rangeText() +
           (unit.empty() ? "" : " " + unit) + ")";
}

// The width of 4 pads short results with blanks in front: 2 with no decimals gives three blanks
// and "2". The largest float with 12 decimals and a sign takes 53 characters, so it fits the
// buffer.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%4.*f", decimals, value);
    return text;
}

std::string exact(float value, int decimals) {
    std::string text;
    // Adds a decimal until the text reads back as the same float: 0.125 from two decimals fails
    // once, then stops at "0.125". If 12 decimals do not suffice, the 12-decimal text is returned.
    for (int d = decimals; d <= 12; ++d) {
        text = fixed(value, d);
        if (std::strtof(text.c_str(), nullptr) == value) break;
    }
    return text;
}

std::string slotName(const CLevelMapDoc& doc, int slot) {
    return doc.textures.slotName(slot);
}

std::string chooseFile(EditorHost& host, bool open, const std::string& filter,
                       const std::string& extension, const std::string& key,
                       const std::string& fallbackFolder) {
    FileDialogRequest request;
    request.open = open;
    request.filter = filter;
    request.defaultExtension = extension;
    request.initialFolder = host.profileString(kProfileSection, key, fallbackFolder);
    const std::optional<std::string> chosen = host.chooseFile(request);
    // A cancelled dialog leaves before the profile is written, so the remembered folder stays as
    // it was.
    if (!chosen || chosen->empty()) return {};
    host.writeProfileString(kProfileSection, key, CLevelMapDoc::folderOf(*chosen));
    return *chosen;
}

std::string chooseLevelFile(EditorHost& host, bool open, const std::string& levelsFolder) {
    return chooseFile(host, open, kLevelFilter, "xml", "levels_folder", levelsFolder);
}

namespace {

std::string choosePicture(CLevelMapDoc& doc, const std::string& workingFolder, const char* filter,
                          const char* key, const std::string& fallbackFolder) {
    std::string chosen = chooseFile(doc.host(), true, filter, "jpg", key, fallbackFolder);
    if (chosen.empty()) return chosen;
    // An empty working folder falls back to the document's level folder, then to the process's
    // current folder.
    std::string folder = workingFolder.empty() ? doc.folders.levelFolder : workingFolder;
    if (folder.empty()) folder = std::filesystem::current_path().string();
    return CLevelMapDoc::storedPath(chosen, folder);
}

}  // namespace

std::string chooseTexture(CLevelMapDoc& doc, const std::string& workingFolder) {
    return choosePicture(doc, workingFolder, "File di immagine (*.jpg;*.tga)|*.jpg;*.tga||",
                         "textures_folder", doc.folders.data("Textures"));
}

std::string chooseCubeMapFace(CLevelMapDoc& doc, const std::string& workingFolder) {
    return choosePicture(doc, workingFolder, "File di immagine (*.jpg;*.png)|*.jpg;*.png||",
                         "cubemaps_folder", doc.folders.data("CubeMaps"));
}

bool startsWithNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    std::strtod(start, &end);
    return end != start;
}

// Both ends of the range are accepted. NaN fails both comparisons, so a typed "nan" is refused
// although strtod takes it for a number.
template <class T>
bool FieldReader::accepted(int id, T value, T low, T high, const std::string& message) {
    // Text that does not start with a number is no value of any range.
    if (startsWithNumber(controls_.text(id)) && value >= low && value <= high) return true;
    host_.showMessage(message);
    controls_.focusAndSelectAll(id);
    return false;
}

// Reading stops at the first character that is no digit, so "2.7" is checked and stored as 2.
void FieldReader::integer(int id, int low, int high, const std::string& message, int& field) {
    const int value = readInt(controls_.text(id).c_str());
    if (accepted(id, value, low, high, message)) edits_.set(field, value);
}

// The range is checked on the double, before the value is narrowed to the field's float.
void FieldReader::real(int id, double low, double high, const std::string& message, float& field) {
    const double value = real(id);
    if (accepted(id, value, low, high, message)) edits_.set(field, float(value));
}

double FieldReader::real(int id) const {
    return readDouble(controls_.text(id).c_str());
}

}  // namespace formfields

void FieldEdits::commit(CLevelMapDoc& doc, const std::string& name) {
    if (empty()) return;
    doc.performFieldEdit(
        std::make_unique<ChangeFieldsCommand>(name, std::move(apply_), std::move(revert_)));
    // The moves leave the lists in an unspecified state; clearing them makes the object empty and
    // ready for new edits.
    apply_.clear();
    revert_.clear();
}
