#pragma once

#include <string>

class CLevelMapDoc;
class FormControls;
class PlacedNode;

// The selection properties form: what is selected, and the fields that
// apply to it - a wall's picture, size and angle, the floor's picture, the
// start marker's heading, a special item's type, times and amount. It is
// rebuilt from the selection at every view update and stores the typed
// values when Apply is pressed; a picture or item type chosen takes effect
// at once. Every change is a step of the document's history.
class CSelectionFormView {
public:
    static constexpr const char* kApplyStep = "Selection Properties";

    // The entries of the item type list (1028), in order, with the item type
    // each one stands for.
    struct ItemTypeEntry {
        const char* label;
        int type;
    };
    static const ItemTypeEntry kItemTypes[5];

    CSelectionFormView(CLevelMapDoc& doc, FormControls& controls)
        : doc_(doc), controls_(controls) {}

    // Fills the item type list, then shows the selection.
    void OnInitialUpdate();
    // The fields from the selection (every view update).
    void Refresh();
    // Apply (1003): the typed fields of the selection's kind, each stored or
    // refused on its own.
    void Apply();
    // "..." beside the picture (1017), for a selected floor or wall.
    void ChooseTexture();
    // Another entry was chosen in the item type list (1028).
    void ItemTypeChanged();
    // "Texture properties..." (1020): the selected floor or wall, which a
    // new texture dialog works on, or none.
    PlacedNode* TexturePropertiesTarget() const;

    // A button of the form was clicked: runs its action. False for an id
    // that has none here (1020 opens a window, which is the caller's).
    bool Clicked(int id);

    // The folder chosen pictures are stored relative to; empty: the
    // process's working folder at the time of the choice.
    std::string workingFolder;

private:
    void enableSize(bool enabled);
    void enableAngle(bool enabled, float value);
    void enableItem(bool enabled);

    CLevelMapDoc& doc_;
    FormControls& controls_;
};
