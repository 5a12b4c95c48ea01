#include "EditorForms.h"

#include "EditorControlIds.h"

using K = ControlPlace;

// The range labels are given the widest text they will show; the forms put
// the ranges of the value table in them.
const std::vector<ControlPlace>& levelFormControls() {
    using namespace levelform;
    static const std::vector<ControlPlace> controls = {
        {K::GroupBox, 0, "Level Floor", 10, 7, 301, 70},
        {K::Label, 0, "Floor texture:", 19, 19, 45, 9},
        {K::ReadOnlyEdit, kFloorTexture, "", 69, 16, 212, 12},
        {K::Button, kChooseFloorTexture, "...", 288, 16, 17, 12},
        {K::GroupBox, 0, "Size", 18, 31, 186, 41},
        {K::Label, 0, "Level Width", 24, 42, 42, 8},
        {K::Edit, kWidth, "", 69, 39, 26, 12, "1000"},
        {K::Label, kWidthRange, "(0 to 1000 units)", 99, 42, 60, 8},
        {K::Label, 0, "Level Height", 24, 57, 42, 8},
        {K::Edit, kHeight, "", 69, 54, 26, 12, "1000"},
        {K::Label, kHeightRange, "(0 to 1000 units)", 99, 57, 60, 8},
        {K::Button, kTextureProperties, "Texture properties...", 212, 37, 93, 14},
        {K::GroupBox, 0, "CubeMap", 10, 82, 301, 57},
        {K::CheckBox, kUseCubeMap, "Use CubeMap", 18, 97, 60, 10},
        {K::Label, 0, "Base Texture:", 19, 116, 45, 9},
        {K::ReadOnlyEdit, kCubeMapBase, "", 69, 113, 212, 12},
        {K::Button, kChooseCubeMap, "...", 288, 113, 17, 12},
        {K::GroupBox, 0, "Game settings", 10, 146, 301, 77},
        {K::Label, 0, "Normal items number", 19, 162, 94, 9},
        {K::Edit, kNormalItems, "", 120, 159, 34, 12, "100"},
        {K::Label, kNormalItemsRange, "(0 to 100)", 158, 162, 80, 9},
        {K::Label, 0, "Snake turning angle", 19, 176, 94, 8},
        {K::Edit, kTurningAngle, "", 120, 173, 34, 12, "180.00"},
        {K::Label, kTurningAngleRange, "(0 to 180 degrees)", 158, 176, 80, 8},
        {K::Label, 0, "Snake initial length", 19, 190, 94, 9},
        {K::Edit, kInitialLength, "", 120, 187, 34, 12, "200.00"},
        {K::Label, kInitialLengthRange, "(0 to 200 units)", 158, 190, 80, 9},
        {K::Label, 0, "Snake initial velocity", 19, 204, 94, 9},
        {K::Edit, kInitialVelocity, "", 120, 201, 34, 12, "20.00"},
        {K::Label, kInitialVelocityRange, "(0 to 20 units/sec)", 158, 204, 80, 9},
        {K::DefaultButton, kApply, "Apply", 251, 228, 60, 15},
    };
    return controls;
}

const std::vector<ControlPlace>& selectionFormControls() {
    using namespace selectionform;
    static const std::vector<ControlPlace> controls = {
        {K::Label, 0, "Current selection type:", 12, 13, 74, 10},
        {K::SunkenText, kKind, "", 90, 10, 140, 12},
        {K::GroupBox, 0, "", 11, 24, 224, 46},
        {K::Label, 0, "Texture:", 16, 35, 29, 10},
        {K::ReadOnlyEdit, kTexture, "", 48, 33, 158, 12},
        {K::Button, kChooseTexture, "...", 212, 33, 17, 12},
        {K::Button, kTextureProperties, "Texture properties...", 136, 51, 93, 14},
        {K::GroupBox, 0, "Size and turn", 11, 72, 224, 58},
        {K::Label, 0, "Selection Width", 16, 85, 68, 8},
        {K::Edit, kWidth, "", 88, 82, 46, 12, "1000.00"},
        {K::Label, kWidthRange, "(0.1 to 1000 units)", 138, 85, 92, 8},
        {K::Label, 0, "Selection Depth", 16, 99, 68, 8},
        {K::Edit, kDepth, "", 88, 96, 46, 12, "1000.00"},
        {K::Label, kDepthRange, "(0.1 to 1000 units)", 138, 99, 92, 8},
        {K::Label, 0, "Rotation angle (deg)", 16, 113, 68, 8},
        {K::Edit, kAngle, "", 88, 110, 46, 12, "-359.90"},
        {K::Label, kAngleRange, "(-1000000 to 1000000 degrees)", 138, 113, 92, 8},
        {K::GroupBox, 0, "Position", 11, 132, 224, 44},
        {K::Label, 0, "X", 16, 145, 68, 8},
        {K::Edit, kPositionX, "", 88, 142, 46, 12, "-10000.00"},
        {K::Label, kPositionXRange, "(-10000 to 10000 units)", 138, 145, 92, 8},
        {K::Label, 0, "Z", 16, 159, 68, 8},
        {K::Edit, kPositionZ, "", 88, 156, 46, 12, "-10000.00"},
        {K::Label, kPositionZRange, "(-10000 to 10000 units)", 138, 159, 92, 8},
        {K::GroupBox, 0, "Item properties", 11, 178, 224, 79},
        {K::Label, 0, "Item type", 16, 192, 68, 11},
        {K::ComboList, kItemType, "", 88, 191, 142, 63},
        {K::Label, 0, "Respawn time", 16, 210, 68, 8},
        {K::Edit, kRespawnTime, "", 88, 207, 46, 12, "100000.00"},
        {K::Label, kRespawnTimeRange, "(0 to 100000 seconds)", 138, 210, 92, 8},
        {K::Label, 0, "TTL before picked", 16, 224, 68, 8},
        {K::Edit, kTimeToLive, "", 88, 221, 46, 12, "100000.00"},
        {K::Label, kTimeToLiveRange, "(0 to 100000 seconds)", 138, 224, 92, 8},
        {K::Label, 0, "Amount", 16, 238, 68, 8},
        {K::Edit, kAmount, "", 88, 235, 46, 12, "-100.00"},
        {K::Label, kAmountRange, "(-100 to 100)", 138, 238, 92, 8},
        {K::DefaultButton, kApply, "Apply", 175, 262, 60, 15},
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
