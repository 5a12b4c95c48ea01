#include "EditorForms.h"

#include "EditorControlIds.h"

using K = ControlPlace;

const std::vector<ControlPlace>& levelFormControls() {
    using namespace levelform;
    static const std::vector<ControlPlace> controls = {
        {K::GroupBox, 0, "Level Floor", 10, 7, 301, 55},
        {K::Label, 0, "Floor texture:", 19, 19, 45, 9},
        {K::ReadOnlyEdit, kFloorTexture, "", 69, 16, 212, 12},
        {K::Button, kChooseFloorTexture, "...", 288, 16, 17, 12},
        {K::GroupBox, 0, "Size", 18, 31, 170, 25},
        {K::Label, 0, "Level Width", 24, 42, 40, 8},
        {K::Edit, kWidth, "", 69, 39, 13, 12},
        {K::Label, 0, "Level Height", 122, 41, 40, 11},
        {K::Edit, kHeight, "", 167, 39, 13, 12},
        {K::Button, kTextureProperties, "Texture properties...", 212, 37, 93, 14},
        {K::GroupBox, 0, "CubeMap", 10, 67, 301, 57},
        {K::CheckBox, kUseCubeMap, "Use CubeMap", 18, 82, 60, 10},
        {K::Label, 0, "Base Texture:", 19, 101, 45, 9},
        {K::ReadOnlyEdit, kCubeMapBase, "", 69, 98, 212, 12},
        {K::Button, kChooseCubeMap, "...", 288, 98, 17, 12},
        {K::GroupBox, 0, "Game settings", 10, 131, 212, 77},
        {K::Label, 0, "Normal items number (1-10)", 19, 147, 94, 9},
        {K::Edit, kNormalItems, "", 180, 144, 28, 12, "10"},
        {K::Label, 0, "Snake turning angle (20-90)", 19, 161, 94, 8},
        {K::Edit, kTurningAngle, "", 180, 158, 28, 12, "90.00"},
        {K::Label, 0, "Snake initial length (8-20)", 19, 175, 94, 9},
        {K::Edit, kInitialLength, "", 180, 172, 28, 12, "20.00"},
        {K::Label, 0, "Snake initial velocity (2-5)", 19, 189, 94, 9},
        {K::Edit, kInitialVelocity, "", 180, 186, 28, 12, "20.00"},
        {K::DefaultButton, kApply, "Apply", 251, 192, 60, 15},
    };
    return controls;
}

const std::vector<ControlPlace>& selectionFormControls() {
    using namespace selectionform;
    static const std::vector<ControlPlace> controls = {
        {K::Label, 0, "Current selection type:", 12, 13, 74, 10},
        {K::SunkenText, kKind, "", 90, 10, 104, 12},
        {K::GroupBox, 0, "", 11, 24, 184, 46},
        {K::Label, 0, "Texture:", 16, 35, 29, 10},
        {K::ReadOnlyEdit, kTexture, "", 48, 33, 119, 12},
        {K::Button, kChooseTexture, "...", 173, 33, 17, 12},
        {K::Button, kTextureProperties, "Texture properties...", 97, 51, 93, 14},
        {K::GroupBox, 0, "", 11, 72, 184, 27},
        {K::Label, 0, "Selection Width", 16, 85, 51, 8},
        {K::Edit, kWidth, "", 70, 81, 27, 12, "99.00"},
        {K::Label, 0, "Selection Height", 108, 85, 51, 8},
        {K::Edit, kDepth, "", 163, 81, 27, 12, "99.00"},
        {K::GroupBox, 0, "", 11, 101, 184, 26},
        {K::Label, 0, "Rotation angle (deg)", 16, 113, 68, 8},
        {K::Edit, kAngle, "", 163, 109, 27, 12, "-359.90"},
        {K::GroupBox, 0, "Item properties", 11, 129, 184, 79},
        {K::Label, 0, "Item type", 16, 143, 34, 11},
        {K::ComboList, kItemType, "", 77, 142, 113, 63},
        {K::Label, 0, "Respawn time", 16, 168, 66, 8},
        {K::Edit, kRespawnTime, "", 137, 164, 53, 12, "120.00"},
        {K::Label, 0, "TTL before picked", 16, 181, 66, 8},
        {K::Edit, kTimeToLive, "", 137, 177, 53, 12, "20.00"},
        {K::Label, 0, "Amount", 16, 194, 66, 8},
        {K::Edit, kAmount, "", 137, 190, 53, 12, "20.00"},
        {K::DefaultButton, kApply, "Apply", 135, 214, 60, 15},
    };
    return controls;
}

const std::vector<ControlPlace>& textureDialogControls() {
    using namespace texturedialog;
    static const std::vector<ControlPlace> controls = {
        {K::GroupBox, 0, "", 11, 5, 164, 99},
        {K::Label, 0, "Horizontal translation", 24, 18, 68, 10},
        {K::Edit, kTranslationS, "", 109, 16, 42, 12, "-359.5000"},
        {K::Spin, kTranslationSSpin, "", 151, 16, 11, 12},
        {K::Label, 0, "Vertical translation", 24, 35, 68, 10},
        {K::Edit, kTranslationT, "", 109, 33, 42, 12, "-359.5000"},
        {K::Spin, kTranslationTSpin, "", 151, 33, 11, 12},
        {K::Label, 0, "Horizontal scaling", 24, 52, 68, 10},
        {K::Edit, kScaleS, "", 109, 50, 42, 12, "-359.5000"},
        {K::Spin, kScaleSSpin, "", 151, 50, 11, 12},
        {K::Label, 0, "Vertical scaling", 24, 69, 68, 10},
        {K::Edit, kScaleT, "", 109, 67, 42, 12, "-359.5000"},
        {K::Spin, kScaleTSpin, "", 151, 67, 11, 12},
        {K::Label, 0, "Rotation angle (deg)", 24, 86, 68, 10},
        {K::Edit, kRotation, "", 109, 84, 42, 12, "-359.5000"},
        {K::Spin, kRotationSpin, "", 151, 84, 11, 12},
        {K::Button, kCancel, "Cancel", 8, 117, 50, 14},
        {K::Button, kApply, "Applica", 68, 117, 50, 14},
        {K::DefaultButton, kOk, "OK", 128, 117, 50, 14},
    };
    return controls;
}
