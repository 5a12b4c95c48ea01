#pragma once

// The ids of the controls of the editor's two form panes and its texture
// dialog. The same number can name different controls in different forms
// (1010, 1027), so each form has its own names.

// The level properties form, the lower-left pane.
namespace levelform {
constexpr int kFloorTexture = 1025;        // read-only edit: the floor's picture
constexpr int kChooseFloorTexture = 1002;  // "..."
constexpr int kWidth = 1000;
constexpr int kHeight = 1001;
constexpr int kTextureProperties = 1020;  // "Texture properties..." for the floor
constexpr int kUseCubeMap = 1023;         // check box
constexpr int kCubeMapBase = 1024;        // read-only edit: the sky box's base name
constexpr int kChooseCubeMap = 1004;      // "..."
constexpr int kNormalItems = 1027;
constexpr int kTurningAngle = 1033;
constexpr int kInitialLength = 1034;
constexpr int kInitialVelocity = 1035;
constexpr int kApply = 1003;
// The accepted range shown beside each typed field: the field's id + 100.
constexpr int kRangeOffset = 100;
constexpr int kWidthRange = kWidth + kRangeOffset;
constexpr int kHeightRange = kHeight + kRangeOffset;
constexpr int kNormalItemsRange = kNormalItems + kRangeOffset;
constexpr int kTurningAngleRange = kTurningAngle + kRangeOffset;
constexpr int kInitialLengthRange = kInitialLength + kRangeOffset;
constexpr int kInitialVelocityRange = kInitialVelocity + kRangeOffset;
}  // namespace levelform

// The selection properties form, the lower-right pane.
namespace selectionform {
constexpr int kKind = 1010;           // static text: what is selected
constexpr int kTexture = 1026;        // read-only edit: the floor's or wall's picture
constexpr int kChooseTexture = 1017;  // "..."
constexpr int kTextureProperties = 1020;
constexpr int kWidth = 1021;
constexpr int kDepth = 1022;
constexpr int kAngle = 1027;     // a wall's orientation or the start marker's heading
constexpr int kItemType = 1028;  // drop-down list
constexpr int kRespawnTime = 1029;
constexpr int kTimeToLive = 1030;
constexpr int kAmount = 1032;
constexpr int kPositionX = 1040;  // a wall's centre, an item's or the start's place
constexpr int kPositionZ = 1041;
// A decoration's translation height or a light's; the rest of a decoration
// (static rotation, animation) and of a light (colours, w of its position).
constexpr int kPositionY = 1042;
constexpr int kStaticRotation = 1043;  // check box
constexpr int kRotationAxisX = 1044;
constexpr int kRotationAxisY = 1045;
constexpr int kRotationAxisZ = 1046;
constexpr int kRotationAngle = 1047;
constexpr int kAnimation = 1048;  // drop-down list: none, rotation, precession
constexpr int kSpinAxisX = 1049;
constexpr int kSpinAxisY = 1050;
constexpr int kSpinAxisZ = 1051;
constexpr int kSpinSpeed = 1052;
constexpr int kDeclination = 1053;
constexpr int kStartAngle = 1054;
constexpr int kDiffuse = 1060;   // four fields from here: red, green, blue, alpha
constexpr int kAmbient = 1064;   // four
constexpr int kSpecular = 1068;  // four
constexpr int kPositionW = 1072;
// A swatch beside each colour's numbers ("#rrggbb"): a click chooses a colour.
constexpr int kDiffuseColour = 1076;
constexpr int kAmbientColour = 1077;
constexpr int kSpecularColour = 1078;
constexpr int kApply = 1003;
// The accepted range shown beside each typed field: the field's id + 100.
constexpr int kRangeOffset = 100;
constexpr int kWidthRange = kWidth + kRangeOffset;
constexpr int kDepthRange = kDepth + kRangeOffset;
constexpr int kAngleRange = kAngle + kRangeOffset;
constexpr int kRespawnTimeRange = kRespawnTime + kRangeOffset;
constexpr int kTimeToLiveRange = kTimeToLive + kRangeOffset;
constexpr int kAmountRange = kAmount + kRangeOffset;
constexpr int kPositionXRange = kPositionX + kRangeOffset;
constexpr int kPositionZRange = kPositionZ + kRangeOffset;
constexpr int kPositionYRange = kPositionY + kRangeOffset;
constexpr int kRotationAngleRange = kRotationAngle + kRangeOffset;
constexpr int kSpinSpeedRange = kSpinSpeed + kRangeOffset;
constexpr int kDeclinationRange = kDeclination + kRangeOffset;
constexpr int kStartAngleRange = kStartAngle + kRangeOffset;
}  // namespace selectionform

// The texture properties dialog: an edit and its spin arrows for each of the
// five values of a floor's or wall's texture placement.
namespace texturedialog {
constexpr int kTranslationS = 1013;
constexpr int kTranslationSSpin = 1014;
constexpr int kTranslationT = 1005;
constexpr int kTranslationTSpin = 1009;
constexpr int kScaleS = 1006;
constexpr int kScaleSSpin = 1010;
constexpr int kScaleT = 1007;
constexpr int kScaleTSpin = 1011;
constexpr int kRotation = 1008;
constexpr int kRotationSpin = 1012;
constexpr int kCancel = 2;
constexpr int kApply = 1003;  // "Applica"
constexpr int kOk = 1;
}  // namespace texturedialog
