#include "CMainFormView.h"

#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "EditorControlIds.h"
#include "FormControls.h"
#include "FormFields.h"
#include "GameSettingsNode.h"
#include "LevelFloor.h"
#include "LevelReader.h"

using namespace levelform;
using formfields::FieldReader;
using formfields::fixed;

namespace {

// A sky box face's file without its face suffix: "sky_posx.jpg" -> "sky.jpg"
// (the last nine characters go, the last four come back).
std::string cubeMapBaseName(const std::string& face) {
    if (face.size() < 9) return face;
    return face.substr(0, face.size() - 9) + face.substr(face.size() - 4);
}

}  // namespace

void CMainFormView::Refresh() {
    if (!doc_.level) return;
    const LevelReader& level = *doc_.level;
    if (const LevelFloor* floor = level.floor) {
        controls_.setText(kWidth, std::to_string(floor->Width));
        controls_.setText(kHeight, std::to_string(floor->Heigth));
        controls_.setText(kFloorTexture, formfields::slotName(doc_, floor->getTextureID()));
    }
    showCubeMap();
    if (const GameSettingsNode* settings = level.gameSettings) {
        controls_.setText(kNormalItems, std::to_string(settings->normalItemsNumber));
        controls_.setText(kTurningAngle, fixed(settings->snakeTurningAngle, 2));
        controls_.setText(kInitialLength, fixed(settings->snakeInitialLength, 2));
        controls_.setText(kInitialVelocity, fixed(settings->snakeInitialVelocity, 2));
    }
}

void CMainFormView::showCubeMap() {
    const CICubeMapNode* cubeMap = doc_.level ? doc_.level->cubeMap : nullptr;
    useCubeMap_ = cubeMap != nullptr;
    controls_.setChecked(kUseCubeMap, useCubeMap_);
    controls_.setText(kCubeMapBase, cubeMap ? cubeMap->TextureBaseName : std::string());
    controls_.setEnabled(kCubeMapBase, useCubeMap_);
    controls_.setEnabled(kChooseCubeMap, useCubeMap_);
}

void CMainFormView::Apply() {
    if (!doc_.level) return;
    FieldEdits edits;
    FieldReader read(doc_.host(), controls_, edits);
    // No upper end for the size: its fields hold two digits.
    if (LevelFloor* floor = doc_.level->floor) {
        read.integer(kWidth, 5, "Not a valid value for level width! (valid range: 5-99 units)",
                     floor->Width);
        read.integer(kHeight, 5, "Not a valid value for level heigth! (valid range: 5-99 units)",
                     floor->Heigth);
    }
    if (GameSettingsNode* settings = doc_.level->gameSettings) {
        read.integer(kNormalItems, 1, 10,
                     "Not a valid value for normal items number! (valid range: 1-10)",
                     settings->normalItemsNumber);
        read.real(kTurningAngle, 20, 90,
                  "Not a valid value for snake turning angle! (valid range: 20-90 degrees)",
                  settings->snakeTurningAngle);
        read.real(kInitialLength, 8, 20,
                  "Not a valid value for snake initial length! (valid range: 8-20 units)",
                  settings->snakeInitialLength);
        // The form's label says 2-5; the test and the message say 2-20.
        read.real(kInitialVelocity, 2, 20,
                  "Not a valid value for snake initial velocity! (valid range: 2-20 units/sec)",
                  settings->snakeInitialVelocity);
    }
    edits.commit(doc_, kApplyStep);
    doc_.host().updateAllViews();
}

void CMainFormView::ChooseFloorTexture() {
    LevelFloor* floor = doc_.level ? doc_.level->floor : nullptr;
    if (!floor) return;
    std::string path = formfields::chooseTexture(doc_, workingFolder);
    if (!path.empty() && doc_.assignTexture(floor, path)) controls_.setText(kFloorTexture, path);
}

void CMainFormView::ChooseCubeMapImage() {
    if (!doc_.level || !doc_.level->cubeMap) return;
    std::string face = formfields::chooseCubeMapFace(doc_, workingFolder);
    if (face.empty()) return;
    std::string baseName = cubeMapBaseName(face);
    doc_.setCubeMapBaseName(baseName);
    controls_.setText(kCubeMapBase, baseName);
}

void CMainFormView::SwitchCubeMap() {
    if (!doc_.level) return;
    const bool wasOn = useCubeMap_;
    const bool present = doc_.level->cubeMap != nullptr;
    if (wasOn && present) doc_.setCubeMapEnabled(false);
    if (!wasOn && !present) doc_.setCubeMapEnabled(true);
    showCubeMap();
}

PlacedNode* CMainFormView::TexturePropertiesTarget() const {
    return doc_.level ? doc_.level->floor : nullptr;
}

bool CMainFormView::Clicked(int id) {
    static const formfields::Button<CMainFormView> kButtons[] = {
        {kApply, &CMainFormView::Apply},
        {kChooseFloorTexture, &CMainFormView::ChooseFloorTexture},
        {kChooseCubeMap, &CMainFormView::ChooseCubeMapImage},
        {kUseCubeMap, &CMainFormView::SwitchCubeMap},
    };
    return formfields::click(*this, kButtons, id);
}
