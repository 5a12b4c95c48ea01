#include "FormFields.h"

#include <climits>
#include <cstdio>
#include <filesystem>

#include "CLevelMapDoc.h"
#include "EditorHost.h"
#include "FormControls.h"
#include "ValueLimits.h"
#include "XmlElement.h"
#include "commands/ChangeFieldsCommand.h"

namespace formfields {

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%4.*f", decimals, value);
    return text;
}

std::string slotName(const CLevelMapDoc& doc, int slot) { return doc.textures.slotName(slot); }

std::string chooseFile(EditorHost& host, bool open, const std::string& filter,
                       const std::string& extension, const std::string& key,
                       const std::string& fallbackFolder) {
    FileDialogRequest request;
    request.open = open;
    request.filter = filter;
    request.defaultExtension = extension;
    request.initialFolder = host.profileString(kProfileSection, key, fallbackFolder);
    const std::optional<std::string> chosen = host.chooseFile(request);
    if (!chosen || chosen->empty()) return {};
    host.writeProfileString(kProfileSection, key, CLevelMapDoc::folderOf(*chosen));
    return *chosen;
}

std::string chooseLevelFile(EditorHost& host, bool open) {
    return chooseFile(host, open, kLevelFilter, "xml", "levels_folder", "../Levels");
}

namespace {

std::string choosePicture(CLevelMapDoc& doc, const std::string& workingFolder, const char* filter,
                          const char* key, const char* fallbackFolder) {
    std::string chosen = chooseFile(doc.host(), true, filter, "jpg", key, fallbackFolder);
    if (chosen.empty()) return chosen;
    return CLevelMapDoc::storedPath(
        chosen, workingFolder.empty() ? std::filesystem::current_path().string() : workingFolder);
}

}  // namespace

std::string chooseTexture(CLevelMapDoc& doc, const std::string& workingFolder) {
    return choosePicture(doc, workingFolder, "File di immagine (*.jpg;*.tga)|*.jpg;*.tga||",
                         "textures_folder", "../data/Textures");
}

std::string chooseCubeMapFace(CLevelMapDoc& doc, const std::string& workingFolder) {
    return choosePicture(doc, workingFolder, "File di immagine (*.jpg;*.png)|*.jpg;*.png||",
                         "cubemaps_folder", "../data/CubeMaps");
}

template <class T>
bool FieldReader::accepted(int id, T value, T low, T high, const std::string& message) {
    if (value >= low && value <= high) return true;
    host_.showMessage(message);
    controls_.focusAndSelectAll(id);
    return false;
}

void FieldReader::integer(int id, int low, int high, const std::string& message, int& field) {
    const int value = readInt(controls_.text(id).c_str());
    if (accepted(id, value, low, high, message)) edits_.set(field, value);
}

void FieldReader::integer(int id, int low, const std::string& message, int& field) {
    integer(id, low, INT_MAX, message, field);
}

void FieldReader::real(int id, double low, double high, const std::string& message, float& field) {
    const double value = real(id);
    if (accepted(id, value, low, high, message)) edits_.set(field, float(value));
}

bool FieldReader::real(int id, const ValueLimit& limit, const std::string& message,
                       double& value) {
    const double typed = real(id);
    if (!accepted(id, typed, limit.low, limit.high, message)) return false;
    value = typed;
    return true;
}

double FieldReader::real(int id) const {
    return readDouble(controls_.text(id).c_str());
}

}  // namespace formfields

void FieldEdits::commit(CLevelMapDoc& doc, const std::string& name) {
    if (empty()) return;
    doc.perform(std::make_unique<ChangeFieldsCommand>(name, std::move(apply_), std::move(revert_)));
    apply_.clear();
    revert_.clear();
}
