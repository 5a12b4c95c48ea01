/*
 * Moves the level-wide values between the document and the form's controls. Refresh() copies them
 * out; Apply() collects the typed ones and commits them together as one history step. Both draw on
 * one table that gives each typed control its range and wording, so the label shown and the test
 * applied cannot drift apart. Pictures and the sky box bypass that path: their buttons, reached
 * through Clicked(), call the document at once. The level, its floor, settings and sky box may
 * each be absent, so they are tested before use.
 */
#include "CMainFormView.h"

#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "EditorControlIds.h"
#include "FormControls.h"
#include "FormFields.h"
#include "GameSettingsNode.h"
#include "LevelFloor.h"
#include "LevelReader.h"
#include "ValueLimits.h"

using namespace levelform;
using formfields::FieldReader;

namespace {

// A sky box face's file without its face suffix: "sky_posx.jpg" -> "sky.jpg"
// (the last nine characters go, the last four come back).
std::string cubeMapBaseName(const std::string& face) {
    // The length test keeps the subtraction from wrapping round. In the example, 12 characters
    // leave "sky" after nine are cut, and ".jpg" is put back.
    if (face.size() < 9) return face;
    return face.substr(0, face.size() - 9) + face.substr(face.size() - 4);
}

}  // namespace

namespace {

// A typed field of the form: its control, the label beside it that shows
// its range, the range (the level check's own), the words of its refusal.
struct TypedField {
    int id;
    int rangeLabel;
    // Only a pointer is kept, so the limit must outlive the table; the ones used here are
    // constants.
    const ValueLimit* limit;
    const char* what;
    const char* unit;
};

// A file may hold a floor of no size (the check reports it), but the game
// cuts away everything outside the floor: the form asks for one it can play.
constexpr ValueLimit kPlayableFloorSize{"Width", 1, limits::kFloorSize.high};

// A new typed field needs a row here and also its own line in Refresh() and in Apply(), since the
// table knows the control but not the value behind it. An empty unit marks a plain count.
const TypedField kTypedFields[] = {
    {kWidth, kWidthRange, &kPlayableFloorSize, "level width", "units"},
    {kHeight, kHeightRange, &kPlayableFloorSize, "level heigth", "units"},
    {kNormalItems, kNormalItemsRange, &limits::kNormalItems, "normal items number", ""},
    {kTurningAngle, kTurningAngleRange, &limits::kTurningAngle, "snake turning angle", "degrees"},
    {kInitialLength, kInitialLengthRange, &limits::kInitialLength, "snake initial length", "units"},
    {kInitialVelocity, kInitialVelocityRange, &limits::kInitialVelocity, "snake initial velocity",
     "units/sec"},
};

// An id without a row gets the first one, the level width, with that range and wording. Callers
// must therefore pass only ids from the table.
const TypedField& typedField(int id) {
    for (const TypedField& f : kTypedFields)
        if (f.id == id) return f;
    return kTypedFields[0];
}

std::string refusal(const TypedField& f) {
    return formfields::refusal(f.what, *f.limit, f.unit);
}

}  // namespace

// The range labels are filled even without a level, because they depend on the table alone.
// Everything else is overwritten with the document's values, including text typed but not yet
// applied.
void CMainFormView::Refresh() {
    for (const TypedField& f : kTypedFields)
        controls_.setText(f.rangeLabel, formfields::rangeLabel(*f.limit, f.unit));
    if (!doc_.level) return;
    const LevelReader& level = *doc_.level;
    if (const LevelFloor* floor = level.floor) {
        controls_.setText(kWidth, std::to_string(floor->Width));
        controls_.setText(kHeight, std::to_string(floor->Heigth));
        controls_.setText(kFloorTexture, formfields::slotName(doc_, floor->getTextureID()));
    }
    // Outside the floor's test, because the sky box controls must be set whether or not there is a
    // floor.
    showCubeMap();
    if (const GameSettingsNode* settings = level.gameSettings) {
        controls_.setText(kNormalItems, std::to_string(settings->normalItemsNumber));
        controls_.setText(kTurningAngle, formfields::exact(settings->snakeTurningAngle, 2));
        controls_.setText(kInitialLength, formfields::exact(settings->snakeInitialLength, 2));
        controls_.setText(kInitialVelocity, formfields::exact(settings->snakeInitialVelocity, 2));
    }
}

// Follows the document, never the click: the box is ticked exactly when the level has a sky box
// node. Otherwise the name is emptied, and it and its button are disabled.
void CMainFormView::showCubeMap() {
    const CICubeMapNode* cubeMap = doc_.level ? doc_.level->cubeMap : nullptr;
    useCubeMap_ = cubeMap != nullptr;
    controls_.setChecked(kUseCubeMap, useCubeMap_);
    controls_.setText(kCubeMapBase, cubeMap ? cubeMap->TextureBaseName : std::string());
    controls_.setEnabled(kCubeMapBase, useCubeMap_);
    controls_.setEnabled(kChooseCubeMap, useCubeMap_);
}

// Reads each field against its range and gathers the accepted values in edits; nothing is
// committed until all have been read.
void CMainFormView::Apply() {
    if (!doc_.level) return;
    FieldEdits edits;
    FieldReader read(doc_.host(), controls_, edits);
    // The limits are cast because this reader compares whole numbers. A width of 0 lies below the
    // form's lower limit of 1 and is refused with the row's wording.
    auto integer = [&](int id, int& field) {
        const TypedField& f = typedField(id);
        read.integer(id, int(f.limit->low), int(f.limit->high), refusal(f), field);
    };
    auto real = [&](int id, float& field) {
        const TypedField& f = typedField(id);
        read.real(id, f.limit->low, f.limit->high, refusal(f), field);
    };
    if (LevelFloor* floor = doc_.level->floor) {
        integer(kWidth, floor->Width);
        integer(kHeight, floor->Heigth);
    }
    if (GameSettingsNode* settings = doc_.level->gameSettings) {
        integer(kNormalItems, settings->normalItemsNumber);
        real(kTurningAngle, settings->snakeTurningAngle);
        real(kInitialLength, settings->snakeInitialLength);
        real(kInitialVelocity, settings->snakeInitialVelocity);
    }
    // One commit for all fields, so a single undo takes back the whole Apply.
    edits.commit(doc_, kApplyStep);
    // The views then show the document's values again, which also replaces text that was refused.
    doc_.host().updateAllViews();
}

void CMainFormView::ChooseFloorTexture() {
    LevelFloor* floor = doc_.level ? doc_.level->floor : nullptr;
    if (!floor) return;
    std::string path = formfields::chooseTexture(doc_, workingFolder);
    // The name shown changes only if the document took the texture; after a refusal the old one
    // stays. An empty path means that nothing was chosen.
    if (!path.empty() && doc_.assignTexture(floor, path)) controls_.setText(kFloorTexture, path);
}

void CMainFormView::ChooseCubeMapImage() {
    if (!doc_.level || !doc_.level->cubeMap) return;
    std::string face = formfields::chooseCubeMapFace(doc_, workingFolder);
    if (face.empty()) return;
    // The user picks one face, but the level stores the name common to all of them.
    std::string baseName = cubeMapBaseName(face);
    doc_.setCubeMapBaseName(baseName);
    controls_.setText(kCubeMapBase, baseName);
}

void CMainFormView::SwitchCubeMap() {
    if (!doc_.level) return;
    // Both states are copied before anything changes. Were useCubeMap_ and the level read afresh
    // for the second test, a sky box just switched off could be switched on again at once.
    const bool wasOn = useCubeMap_;
    const bool present = doc_.level->cubeMap != nullptr;
    // The document is changed only when the form's last known state agrees with it. If the two
    // differ, the click merely brings the box back in line.
    if (wasOn && present) doc_.setCubeMapEnabled(false);
    if (!wasOn && !present) doc_.setCubeMapEnabled(true);
    // Needed even if nothing was switched, since the click may have left the box showing a state
    // the level does not have.
    showCubeMap();
}

PlacedNode* CMainFormView::TexturePropertiesTarget() const {
    return doc_.level ? doc_.level->floor : nullptr;
}

bool CMainFormView::Clicked(int id) {
    // Ties each id to the method it runs. An id without a row makes the call return false, which
    // leaves it to the caller.
    static const formfields::Button<CMainFormView> kButtons[] = {
        {kApply, &CMainFormView::Apply},
        {kChooseFloorTexture, &CMainFormView::ChooseFloorTexture},
        {kChooseCubeMap, &CMainFormView::ChooseCubeMapImage},
        {kUseCubeMap, &CMainFormView::SwitchCubeMap},
    };
    return formfields::click(*this, kButtons, id);
}
