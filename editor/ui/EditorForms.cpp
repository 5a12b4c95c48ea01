/*
 * Holds the layout of three forms as tables, with no behaviour of its own. Two of them give each
 * control a position in dialog units; the selection form gives only groups, lines and cells, and
 * leaves the placing to sizers. Each table is built on the first call and returned by reference
 * from then on. The ids tie a row to the code that reads, writes or answers the control, so a row
 * with id 0 is only something to look at.
 */
#include "EditorForms.h"

#include "EditorControlIds.h"

using K = ControlPlace;

// The range labels are given the widest text they will show; the forms put
// the ranges of the value table in them.
const std::vector<ControlPlace>& levelFormControls() {
    using namespace levelform;
    // A row gives kind, id, text, x, y, width and height, and for some fields a sample text. The
    // order matters: controls are created row by row, which sets the tab order, and each box comes
    // before the controls inside it. The sample is a text the field must have room for: buildForm
    // measures "1000" in the current font and asks for more than the 26 units of the width field
    // if they are too few. An id may stand in only one row, since a second would replace the first
    // in the id map.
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

// The selection form, by what it holds: it shows the groups and lines of
// the fields that apply to what is selected. Ranges stand on a line of
// their own below their fields.
const std::vector<FormGroup>& selectionFormGroups() {
    using namespace selectionform;
    using C = FormCell;
    // These are samples that set field widths, not initial values. Each should be as long as the
    // longest text its fields show, sign and decimals included: "-1000.00" asks for room for 8
    // characters, "-1.000" for 6. A wider range of values needs a longer sample here.
    const char* place = "-1000.00";
    const char* angle = "-359.90";
    const char* unit = "-1.000";
    // A cell gives kind, id, text, sample, the id it follows and whether it stretches. A cell that
    // follows an id shows only while that control is enabled: with kDepth disabled, its field and
    // the "Depth" label go, while kWidth and its range stay. The read-only texture name follows
    // its choose button, so the two come and go together. An empty line label still keeps the
    // cells in the column of the labelled lines. The light rows count up from kDiffuse, kAmbient
    // and kSpecular, so the four ids from each must stay consecutive.
    static const std::vector<FormGroup> groups = {
        {"", {{"Selected", {C{K::SunkenText, kKind, "", nullptr, 0, true}}}}},
        {"Surface",
         {{"Texture",
           {C{K::ReadOnlyEdit, kTexture, "", "stone.jpg", kChooseTexture, true},
            C{K::Button, kChooseTexture, "..."},
            C{K::Button, kTextureProperties, "Properties..."}}}}},
        {"Size and angle",
         {{"Width",
           {C{K::Edit, kWidth, "", "1000.00"}, C{K::Label, 0, "Depth", nullptr, kDepth},
            C{K::Edit, kDepth, "", "1000.00"}}},
          {"", {C{K::Label, kWidthRange, "", nullptr, kWidth}}},
          {"Angle", {C{K::Edit, kAngle, "", angle}}},
          {"", {C{K::Label, kAngleRange, "", nullptr, kAngle}}}}},
        {"Place",
         {{"X",
           {C{K::Edit, kPositionX, "", place}, C{K::Label, 0, "Z", nullptr, kPositionZ},
            C{K::Edit, kPositionZ, "", place}, C{K::Label, 0, "Y", nullptr, kPositionY},
            C{K::Edit, kPositionY, "", place}}},
          {"", {C{K::Label, kPositionXRange, "", nullptr, kPositionX}}}}},
        {"Item",
         {{"Type", {C{K::ComboList, kItemType, "", nullptr, 0, true}}},
          {"Respawn", {C{K::Edit, kRespawnTime, "", "100000.00"}}},
          {"TTL before picked", {C{K::Edit, kTimeToLive, "", "100000.00"}}},
          {"", {C{K::Label, kTimeToLiveRange, "", nullptr, kTimeToLive}}},
          {"Amount",
           {C{K::Edit, kAmount, "", "-100.00"}, C{K::Label, kAmountRange, "", nullptr, kAmount}}}}},
        {"Static rotation",
         {{"",
           {C{K::CheckBox, kStaticRotation, "Axis"}, C{K::Edit, kRotationAxisX, "", unit},
            C{K::Edit, kRotationAxisY, "", unit}, C{K::Edit, kRotationAxisZ, "", unit}}},
          {"Angle", {C{K::Edit, kRotationAngle, "", angle}}},
          {"", {C{K::Label, kRotationAngleRange, "", nullptr, kRotationAngle}}}}},
        {"Animation",
         {{"Kind", {C{K::ComboList, kAnimation, "", nullptr, 0, true}}},
          {"Axis",
           {C{K::Edit, kSpinAxisX, "", unit}, C{K::Edit, kSpinAxisY, "", unit},
            C{K::Edit, kSpinAxisZ, "", unit}}},
          {"Declination", {C{K::Edit, kDeclination, "", angle}}},
          {"Speed", {C{K::Edit, kSpinSpeed, "", "-100000.00"}}},
          {"", {C{K::Label, kSpinSpeedRange, "", nullptr, kSpinSpeed}}},
          {"Start angle", {C{K::Edit, kStartAngle, "", angle}}},
          {"", {C{K::Label, kStartAngleRange, "", nullptr, kStartAngle}}}}},
        {"Light (red, green, blue, alpha)",
         {{"Diffuse",
           {C{K::Edit, kDiffuse, "", unit}, C{K::Edit, kDiffuse + 1, "", unit},
            C{K::Edit, kDiffuse + 2, "", unit}, C{K::Edit, kDiffuse + 3, "", unit},
            C{K::ColourSwatch, kDiffuseColour}}},
          {"Ambient",
           {C{K::Edit, kAmbient, "", unit}, C{K::Edit, kAmbient + 1, "", unit},
            C{K::Edit, kAmbient + 2, "", unit}, C{K::Edit, kAmbient + 3, "", unit},
            C{K::ColourSwatch, kAmbientColour}}},
          {"Specular",
           {C{K::Edit, kSpecular, "", unit}, C{K::Edit, kSpecular + 1, "", unit},
            C{K::Edit, kSpecular + 2, "", unit}, C{K::Edit, kSpecular + 3, "", unit},
            C{K::ColourSwatch, kSpecularColour}}},
          {"W (0: sun)", {C{K::Edit, kPositionW, "", unit}}}}},
        {"", {{"", {C{K::DefaultButton, kApply, "Apply"}}}}},
    };
    return groups;
}

const std::vector<ControlPlace>& textureDialogControls() {
    using namespace texturedialog;
    // Each spin button stands against the right edge of its field: a field at 109 that is 42 wide
    // ends at 151, where the spin starts. The two are separate controls with separate ids, so
    // whoever receives onSpin must find the field for the spin itself. OK is the default button,
    // so Enter in a field sends kOk.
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
