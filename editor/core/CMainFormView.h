#pragma once

#include <string>

class CLevelMapDoc;
class FormControls;
class PlacedNode;

// The level properties form: the floor's size and picture, the sky box, and
// the game settings. It shows the document's values at every view update
// and stores the typed ones when Apply is pressed; a picture or sky box
// chosen takes effect at once. Every change is a step of the document's
// history.
class CMainFormView {
public:
    static constexpr const char* kApplyStep = "Level Properties";

    CMainFormView(CLevelMapDoc& doc, FormControls& controls) : doc_(doc), controls_(controls) {}

    // The fields from the document (the initial update and every view update).
    void Refresh();
    // Apply (1003): the six typed fields, each stored or refused on its own.
    void Apply();
    // "..." beside the floor's picture (1002).
    void ChooseFloorTexture();
    // "..." beside the sky box's base name (1004).
    void ChooseCubeMapImage();
    // The "Use CubeMap" check box (1023) was clicked.
    void SwitchCubeMap();
    // "Texture properties..." (1020): the node a new texture dialog works on
    // (the floor), or none.
    PlacedNode* TexturePropertiesTarget() const;

    // A button of the form was clicked: runs its action. False for an id
    // that has none here (1020 opens a window, which is the caller's).
    bool Clicked(int id);

    // Mirrors the check box; every refresh sets it again.
    bool useCubeMap() const { return useCubeMap_; }

    // The folder chosen pictures are stored relative to; empty: the
    // process's working folder at the time of the choice.
    std::string workingFolder;

private:
    void showCubeMap();

    CLevelMapDoc& doc_;
    FormControls& controls_;
    bool useCubeMap_ = false;
};
