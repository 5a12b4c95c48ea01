#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class CLevelMapDoc;
class FormControls;
class PlacedNode;
struct ValueLimit;

// The selection properties form: what is selected, and the fields that
// apply to it - a wall's picture, size, angle and place, the floor's picture,
// the start marker's heading and place, a special item's type, times, amount
// and place, a decoration's translation, static rotation, animation and the
// sizes and picture of its walls, one shape of a decoration on its own (kind
// DECORATION_SHAPE: its place in the decoration's frame, size, angle and
// picture), one transform of a decoration on its own (kind
// DECORATION_TRANSFORM: a translation's X/Y/Z, a matrix's translation part,
// a rotation's axis and angle, an animated rotation's axis, speed and start
// angle, a precession's declination, speed and start angle), a light's position and colours. With
// several nodes selected it shows what they share: a field is offered when every selected node has
// it, and shows a value when they all have the same (empty otherwise, and left alone by Apply while
// empty). Every typed field shows the range it accepts beside it.
//
// It is rebuilt from the selection whenever the selection or the level
// changes and stores the typed values on every selected node when Apply is
// pressed, as one step of the document's history; a picture or item type
// chosen takes effect at once, on every selected node it applies to.
class CSelectionFormView {
public:
    // The name of an Apply that changes several kinds of field; one kind
    // names the step after itself (stepName: "Light colour", "Size").
    static constexpr const char* kApplyStep = "Selection Properties";
    static std::string stepName(int fieldId);

    // The item type list (1028) holds the special item kinds of the level
    // library's table (specialItemKinds()), by their labels, in its order.

    // Where a typed field's value lives in a selected node.
    struct FieldAccess {
        // The field of the node, or nullptr when the node has none.
        std::function<float*(PlacedNode&)> field;
        bool reducesAngle = false;
        // Fields of the same meaning held several times by one node (the
        // sizes of a decoration's walls); when set, `field` is not asked.
        std::function<std::vector<float*>(PlacedNode&)> fields = nullptr;
    };
    // A typed field, declared once: its control, the label beside it that
    // shows its range, the range (the level check's own where it has one),
    // the words of its refusal message, and where its value lives.
    struct TypedField {
        int id;
        int rangeLabel;
        const ValueLimit* limit;
        const char* what;  // "selection width"
        const char* unit;  // "units"; empty for none
        FieldAccess access;
    };
    static const std::vector<TypedField>& typedFields();

    CSelectionFormView(CLevelMapDoc& doc, FormControls& controls)
        : doc_(doc), controls_(controls) {}

    // Fills the item type list and the ranges, then shows the selection.
    void OnInitialUpdate();
    // The fields from the selection.
    void Refresh();
    // Apply (1003): the typed fields offered, each stored on every selected
    // node or refused on its own.
    void Apply();
    // "..." beside the picture (1017), for selected floors and walls.
    void ChooseTexture();
    // Another entry was chosen in the item type list (1028).
    void ItemTypeChanged();
    // A decoration's kind of animation chosen, its static rotation ticked or
    // not: the transform put in, exchanged or taken out, as one step.
    void AnimationChanged();
    void StaticRotationChanged();
    // "Texture properties..." (1020): the one selected floor or wall, which
    // a new texture dialog works on, or none.
    PlacedNode* TexturePropertiesTarget() const;

    // A light colour's swatch (kDiffuseColour, ...) clicked: a colour is
    // asked for and, when another is chosen, its red, green and blue go in
    // the fields (exactly the chosen eighth-bit steps, alpha kept) and are
    // applied as one step. Numbers typed stay as typed.
    void ChooseColour(int swatchId);

    // A button of the form was clicked: runs its action. False for an id
    // that has none here (1020 opens a window, which is the caller's).
    bool Clicked(int id);

    // The folder chosen pictures are stored relative to; empty: the
    // process's working folder at the time of the choice.
    std::string workingFolder;

    // Each colour swatch's id and the id of its red field (green and blue follow).
    static const std::vector<std::pair<int, int>>& colourSwatches();

private:
    std::vector<PlacedNode*> nodes() const;

    CLevelMapDoc& doc_;
    FormControls& controls_;
    // The typed fields shown empty because the selected nodes differ there.
    std::map<int, bool> mixed_;
    // The text each typed field was last given.
    std::map<int, std::string> shown_;
};
