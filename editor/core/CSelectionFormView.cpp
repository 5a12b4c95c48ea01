/*
 * Shows the level editor's current selection in a form and writes edited values back into the
 * selected nodes. A static table ties each typed control to its limit and to an accessor that
 * returns float pointers into a node, and both reading and writing go through that table. Refresh
 * fills the controls from the selection and records the text it gave each field and whether the
 * nodes differed there. Apply compares the controls with that record, so a Refresh for the same
 * selection has to come before it. Typed edits are gathered and committed together, while texture,
 * item type, animation and static rotation choices go straight to the document.
 */
#include "CSelectionFormView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "CLevelMapDoc.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "EditorControlIds.h"
#include "FormControls.h"
#include "FormFields.h"
#include "Item.h"
#include "LevelFloor.h"
#include "NodeHandle.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "XmlElement.h"

using namespace selectionform;

namespace {

// The item type list's entry of a special item the form edits (the special
// kinds in the table's order); -1 for any other node.
int itemEntry(const PlacedNode* node) {
    // A null node is accepted: dynamic_cast of null gives null, so the result is -1. An item whose
    // type is not in the table also ends at -1.
    if (const auto* item = dynamic_cast<const Item*>(node)) {
        const ItemKindList kinds = specialItemKinds();
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].id == item->itemType) return int(i);
    }
    return -1;
}

// What the kind field says of one node.
const char* kindLabel(const PlacedNode* node, CLevelMapDoc& doc) {
    // The tests run top to bottom and the first match wins. Special items come last because their
    // label is looked up in the item table instead of being fixed here; an item outside that table
    // reads UNKNOWN.
    if (dynamic_cast<const LevelFloor*>(node)) return "LEVEL_FLOOR";
    if (dynamic_cast<const DecorationHandle*>(node)) return "DECORATION";
    if (dynamic_cast<const LightHandle*>(node)) return "LIGHT";
    if (dynamic_cast<const TransformHandle*>(node)) return "DECORATION_TRANSFORM";
    // A shape of a decoration: its place is within the decoration.
    if (dynamic_cast<const Wall*>(node))
        return doc.decorationOf(node) ? "DECORATION_SHAPE" : "WALL";
    if (dynamic_cast<const SnakeStartMarker*>(node)) return "SNAKE_START_POSITION";
    const int entry = itemEntry(node);
    return entry >= 0 ? specialItemKinds()[size_t(entry)].label : "UNKNOWN";
}

bool isSurface(const PlacedNode* node) {
    return dynamic_cast<const Wall*>(node) || dynamic_cast<const LevelFloor*>(node);
}

// The surfaces a node stands for: itself, or a decoration's walls.
std::vector<PlacedNode*> surfacesOf(PlacedNode* node) {
    // An empty result means the node has no surface, which callers take as a reason to withhold
    // the texture controls. A decoration without walls gives the same result, and so does a null
    // node, since both casts then fail.
    if (auto* d = dynamic_cast<DecorationHandle*>(node)) {
        std::vector<Wall*> walls = d->walls();
        return {walls.begin(), walls.end()};
    }
    if (isSurface(node)) return {node};
    return {};
}

DecorationHandle* decoration(PlacedNode& n) {
    return dynamic_cast<DecorationHandle*>(&n);
}

// The transform of kind Node a handle stands for: the one transform chosen
// on its own, or a decoration's first of that kind (`first`).
template <class Node>
Node* transformOf(PlacedNode& n, Node* (DecorationHandle::*first)() const) {
    // A single chosen transform answers only for its own kind. If it is of another kind the result
    // is null, with no fallback to the decoration that holds it, so a lone rotation never exposes
    // its neighbour's translation.
    if (auto* t = dynamic_cast<TransformHandle*>(&n)) return dynamic_cast<Node*>(&t->transform());
    DecorationHandle* d = decoration(n);
    return d ? (d->*first)() : nullptr;
}

// A decoration's (or one transform's) place along one axis: its
// translation's, or the translation part (row `row`, last column) of its
// matrix. A decoration placed by neither has none.
float* transformPlace(PlacedNode& n, float CSGTranslation::*member, int row) {
    // The translation wins when a decoration has both; the matrix is consulted only without one.
    // The pointer leads into the transform itself, so writing through it moves the decoration.
    if (CSGTranslation* t = transformOf(n, &DecorationHandle::translation)) return &(t->*member);
    if (CSGTransformation* m = transformOf(n, &DecorationHandle::transformation))
        return &m->matrix.at(row, 3);
    return nullptr;
}
// True even for a decoration with neither translation nor matrix. The place accessors then return
// transformPlace's null and do not fall through to the node's own x and z.
bool placedByTransform(PlacedNode& n) {
    return decoration(n) || dynamic_cast<TransformHandle*>(&n);
}
CSGLight* lightOf(PlacedNode& n) {
    auto* l = dynamic_cast<LightHandle*>(&n);
    return l ? &l->light() : nullptr;
}

// An angle of a full turn or more loses its whole turns, counted from the
// angle's integer part truncated toward zero: 725.5 -> 5.5, -400 -> -40.
double reduceAngle(double v) {
    // Angles strictly inside a full turn keep their sign and value, so -90 stays -90. Exactly 360
    // goes on to the subtraction and becomes 0.
    if (v < 360 && v > -360) return v;
    return v - 360.0 * std::trunc(std::trunc(v) / 360.0);
}

// How one typed field reads and writes a node: nothing when the node has no
// such field.
using Access = CSelectionFormView::FieldAccess;

// The fields of one node that a typed field shows and sets.
std::vector<float*> fieldsOf(const Access& access, PlacedNode& node) {
    // The list accessor takes precedence when set. Otherwise `field` is called without a test, so
    // an Access must provide at least one of the two. An empty result means the node lacks the
    // field.
    if (access.fields) return access.fields(node);
    float* f = access.field(node);
    return f ? std::vector<float*>{f} : std::vector<float*>{};
}

float* wallOnly(PlacedNode& n, float Wall::*member) {
    auto* wall = dynamic_cast<Wall*>(&n);
    return wall ? &(wall->*member) : nullptr;
}

// A wall's size, or the sizes of all a decoration's walls.
std::vector<float*> wallSizes(PlacedNode& n, float Wall::*member) {
    // A decoration with several walls yields one pointer per wall, so a single node can already
    // hold differing values and make the field count as mixed. With no walls the list is empty and
    // the size is not offered.
    if (auto* d = decoration(n)) {
        std::vector<float*> sizes;
        for (Wall* wall : d->walls()) sizes.push_back(&(wall->*member));
        return sizes;
    }
    float* f = wallOnly(n, member);
    return f ? std::vector<float*>{f} : std::vector<float*>{};
}

// Builds an accessor from two member pointers: one picks the decoration's transform of a kind, the
// other the float inside it. Both are captured by value, because the accessor outlives this call
// in the static table.
template <class Node>
Access decorationField(Node* (DecorationHandle::*which)() const, float Node::*member) {
    return {[which, member](PlacedNode& n) -> float* {
        Node* node = transformOf(n, which);
        return node ? &(node->*member) : nullptr;
    }};
}

// One of a light's four-value arrays.
Access lightArray(int which, int index) {
    return {[which, index](PlacedNode& n) -> float* {
        CSGLight* light = lightOf(n);
        if (!light) return nullptr;
        // The order here gives `which` its meaning: 0 diffuse, 1 ambient, 2 specular, 3 position.
        // The table passes these numbers, so reordering the arrays would silently redirect the
        // colour fields.
        float* arrays[] = {light->diffuse, light->ambient, light->specular, light->position};
        return &arrays[which][index];
    }};
}

// Of an animation, either kind.
float* animationField(PlacedNode& n, float CSGAnimRotation::*spin,
                      float CSGAnimZPrecession::*precession) {
    // Rotation and precession each have a speed and a start angle, so one control serves both.
    // Rotation is asked first, the same precedence Refresh uses when it picks the animation list's
    // entry.
    if (CSGAnimRotation* s = transformOf(n, &DecorationHandle::spin)) return &(s->*spin);
    if (CSGAnimZPrecession* p = transformOf(n, &DecorationHandle::precession))
        return &(p->*precession);
    return nullptr;
}

// The special items the form edits (the five of the list); an item of
// another type shows only its place.
Item* specialItem(PlacedNode& n) {
    // Filters by the item table as well as by type, so the times and amount are withheld from an
    // item that the type list could not show.
    return itemEntry(&n) >= 0 ? dynamic_cast<Item*>(&n) : nullptr;
}

}  // namespace

std::string CSelectionFormView::stepName(int id) {
    // Relies on the numeric order of the control ids: the diffuse, ambient and specular fields
    // must all lie from kDiffuse up to just below kPositionW. A colour id outside that range would
    // reach the switch and get the general name.
    if (id >= kDiffuse && id < kPositionW) return "Light colour";
    switch (id) {
        case kWidth:
        case kDepth:
            return "Size";
        case kAngle:
            return "Angle";
        case kPositionX:
        case kPositionZ:
        case kPositionY:
            return "Place";
        case kRespawnTime:
        case kTimeToLive:
            return "Item times";
        case kAmount:
            return "Item amount";
        case kRotationAxisX:
        case kRotationAxisY:
        case kRotationAxisZ:
        case kRotationAngle:
            return "Static rotation";
        case kSpinAxisX:
        case kSpinAxisY:
        case kSpinAxisZ:
        case kSpinSpeed:
        case kDeclination:
        case kStartAngle:
            return "Animation";
        case kPositionW:
            return "Light kind";
        default:
            return kApplyStep;
    }
}

const std::vector<CSelectionFormView::TypedField>& CSelectionFormView::typedFields() {
    // Built once, on first use, and shared by all forms. Its accessors hold no node, only the way
    // to find a value in one. Table order is also the order in which Apply checks fields and shows
    // refusals.
    static const std::vector<TypedField> fields = {
        {kWidth,
         kWidthRange,
         &limits::kWallSize,
         "selection width",
         "units",
         {{}, false, [](PlacedNode& n) { return wallSizes(n, &Wall::width); }}},
        {kDepth,
         kDepthRange,
         &limits::kWallSize,
         "selection depth",
         "units",
         {{}, false, [](PlacedNode& n) { return wallSizes(n, &Wall::depth); }}},
        {kAngle,
         kAngleRange,
         &limits::kAngle,
         "selection angle",
         "degrees",
         {[](PlacedNode& n) -> float* {
              // A wall and the start marker keep their heading under different names, and this
              // accessor lets both be turned together. It is the one entry with reducesAngle set;
              // the rotation, declination and start angles are stored as typed.
              if (auto* wall = dynamic_cast<Wall*>(&n)) return &wall->orientationAngle;
              if (auto* marker = dynamic_cast<SnakeStartMarker*>(&n)) return &marker->heading;
              return nullptr;
          },
          true}},
        // A decoration's place is its translation, a light's its position;
        // a translation or matrix chosen on its own shows its own.
        {kPositionX,
         kPositionXRange,
         &limits::kPosition,
         "position X",
         "units",
         {[](PlacedNode& n) -> float* {
             // The tests go from special to general: decorations and transforms, then lights, and
             // last the node's own x. A floor has no place, so selecting it along with a wall
             // withdraws the field.
             if (placedByTransform(n)) return transformPlace(n, &CSGTranslation::VX, 0);
             if (CSGLight* l = lightOf(n)) return &l->position[0];
             return dynamic_cast<LevelFloor*>(&n) ? nullptr : &n.x;
         }}},
        {kPositionZ,
         kPositionZRange,
         &limits::kPosition,
         "position Z",
         "units",
         {[](PlacedNode& n) -> float* {
             if (placedByTransform(n)) return transformPlace(n, &CSGTranslation::VZ, 2);
             if (CSGLight* l = lightOf(n)) return &l->position[2];
             return dynamic_cast<LevelFloor*>(&n) ? nullptr : &n.z;
         }}},
        {kRespawnTime,
         kRespawnTimeRange,
         &limits::kItemTime,
         "item respawn time",
         "seconds",
         {[](PlacedNode& n) -> float* {
             Item* item = specialItem(n);
             return item ? &item->respawnTime : nullptr;
         }}},
        {kTimeToLive,
         kTimeToLiveRange,
         &limits::kItemTime,
         "item TTL before picked",
         "seconds",
         {[](PlacedNode& n) -> float* {
             Item* item = specialItem(n);
             return item ? &item->timeToLive : nullptr;
         }}},
        // An extra life has no amount.
        {kAmount,
         kAmountRange,
         &limits::kItemAmount,
         "amount value",
         "",
         {[](PlacedNode& n) -> float* {
             Item* item = specialItem(n);
             // Since a field needs every selected node to have it, one extra life in the selection
             // disables the amount for all the items.
             return item && item->itemType != ITEM_LIFE_EXTRA ? &item->amount : nullptr;
         }}},
        {kPositionY,
         kPositionYRange,
         &limits::kPosition,
         "height Y",
         "units",
         {[](PlacedNode& n) -> float* {
             // Unlike X and Z, there is no fallback to a value of the node itself, so walls, items
             // and the start marker have no height field.
             if (placedByTransform(n)) return transformPlace(n, &CSGTranslation::VY, 1);
             if (CSGLight* l = lightOf(n)) return &l->position[1];
             return nullptr;
         }}},
        {kRotationAxisX, 0, &limits::kAnyNumber, "rotation axis X", "",
         decorationField(&DecorationHandle::rotation, &CSGRotation::AxisX)},
        {kRotationAxisY, 0, &limits::kAnyNumber, "rotation axis Y", "",
         decorationField(&DecorationHandle::rotation, &CSGRotation::AxisY)},
        {kRotationAxisZ, 0, &limits::kAnyNumber, "rotation axis Z", "",
         decorationField(&DecorationHandle::rotation, &CSGRotation::AxisZ)},
        {kRotationAngle, kRotationAngleRange, &limits::kAngle, "rotation angle", "degrees",
         decorationField(&DecorationHandle::rotation, &CSGRotation::AngleDeg)},
        {kSpinAxisX, 0, &limits::kAnyNumber, "animation axis X", "",
         decorationField(&DecorationHandle::spin, &CSGAnimRotation::AxisX)},
        {kSpinAxisY, 0, &limits::kAnyNumber, "animation axis Y", "",
         decorationField(&DecorationHandle::spin, &CSGAnimRotation::AxisY)},
        {kSpinAxisZ, 0, &limits::kAnyNumber, "animation axis Z", "",
         decorationField(&DecorationHandle::spin, &CSGAnimRotation::AxisZ)},
        {kSpinSpeed,
         kSpinSpeedRange,
         &limits::kAngularSpeed,
         "animation speed",
         "deg/s",
         {[](PlacedNode& n) {
             return animationField(n, &CSGAnimRotation::AngularSpeedDPS,
                                   &CSGAnimZPrecession::AngularSpeedDPS);
         }}},
        {kDeclination, kDeclinationRange, &limits::kAngle, "declination", "degrees",
         decorationField(&DecorationHandle::precession, &CSGAnimZPrecession::DeclinationDeg)},
        {kStartAngle,
         kStartAngleRange,
         &limits::kAngle,
         "start angle",
         "degrees",
         {[](PlacedNode& n) {
             return animationField(n, &CSGAnimRotation::StartAngleDeg,
                                   &CSGAnimZPrecession::StartAngleDeg);
         }}},
        {kDiffuse, 0, &limits::kAnyNumber, "diffuse red", "", lightArray(0, 0)},
        {kDiffuse + 1, 0, &limits::kAnyNumber, "diffuse green", "", lightArray(0, 1)},
        {kDiffuse + 2, 0, &limits::kAnyNumber, "diffuse blue", "", lightArray(0, 2)},
        {kDiffuse + 3, 0, &limits::kAnyNumber, "diffuse alpha", "", lightArray(0, 3)},
        {kAmbient, 0, &limits::kAnyNumber, "ambient red", "", lightArray(1, 0)},
        {kAmbient + 1, 0, &limits::kAnyNumber, "ambient green", "", lightArray(1, 1)},
        {kAmbient + 2, 0, &limits::kAnyNumber, "ambient blue", "", lightArray(1, 2)},
        {kAmbient + 3, 0, &limits::kAnyNumber, "ambient alpha", "", lightArray(1, 3)},
        {kSpecular, 0, &limits::kAnyNumber, "specular red", "", lightArray(2, 0)},
        {kSpecular + 1, 0, &limits::kAnyNumber, "specular green", "", lightArray(2, 1)},
        {kSpecular + 2, 0, &limits::kAnyNumber, "specular blue", "", lightArray(2, 2)},
        {kSpecular + 3, 0, &limits::kAnyNumber, "specular alpha", "", lightArray(2, 3)},
        {kPositionW, 0, &limits::kAnyNumber, "position W", "", lightArray(3, 3)},
    };
    return fields;
}

std::vector<PlacedNode*> CSelectionFormView::nodes() const {
    return doc_.selection().nodes();
}

void CSelectionFormView::OnInitialUpdate() {
    // The lists must be filled before Refresh, which selects entries by index. Labels go in table
    // order so that an index here equals the result of itemEntry.
    std::vector<std::string> labels;
    for (const ItemKind& kind : specialItemKinds()) labels.push_back(kind.label);
    controls_.setListEntries(kItemType, labels);
    // The order fixes the entry numbers: 0 none, 1 rotation, 2 precession. Refresh selects by
    // these numbers and AnimationChanged hands them to the document.
    controls_.setListEntries(kAnimation, {"None", "Rotation", "Precession"});
    Refresh();
}

void CSelectionFormView::Refresh() {
    const std::vector<PlacedNode*> selected = nodes();
    for (const TypedField& f : typedFields())
        if (f.rangeLabel) controls_.setText(f.rangeLabel, formfields::rangeLabel(*f.limit, f.unit));

    // What is selected: one kind, the same kind several times, or a mix.
    std::string kind = "NONE";
    // Compares each label with the first, and the count follows only for more than one node: three
    // walls give "WALL (3)", a wall and a floor "MIXED (2)".
    if (!selected.empty()) {
        kind = kindLabel(selected.front(), doc_);
        for (const PlacedNode* node : selected)
            if (kind != kindLabel(node, doc_)) kind = "MIXED";
        if (selected.size() > 1) kind += " (" + std::to_string(selected.size()) + ")";
    }
    controls_.setText(kKind, kind);

    // The picture: offered for floors and walls, shown when they share it.
    bool surfaces = !selected.empty();
    std::vector<PlacedNode*> all;
    for (PlacedNode* node : selected) {
        const std::vector<PlacedNode*> of = surfacesOf(node);
        // One node without surfaces turns this off for good, so a wall selected with a light
        // offers no texture choice.
        surfaces = surfaces && !of.empty();
        all.insert(all.end(), of.begin(), of.end());
    }
    controls_.setEnabled(kChooseTexture, surfaces);
    // Counts surfaces, not selected nodes: a decoration with a single wall qualifies, one with two
    // walls does not.
    controls_.setEnabled(kTextureProperties, surfaces && all.size() == 1);
    std::optional<std::string> picture;
    bool samePicture = surfaces;
    for (const PlacedNode* node : all) {
        if (!surfaces) break;
        const std::string name =
            formfields::slotName(doc_, dynamic_cast<const TextureMapping*>(node)->getTextureID());
        // Comparing with the previous name is enough: if any two differ, some neighbouring pair
        // differs too, and the flag is never set back to true.
        if (picture && *picture != name) samePicture = false;
        picture = name;
    }
    controls_.setText(kTexture, samePicture && picture ? *picture : std::string());

    // The typed fields: offered when every node has the field.
    bool anyField = false;
    mixed_.clear();
    for (const TypedField& f : typedFields()) {
        const Access& access = f.access;
        bool offered = !selected.empty();
        std::optional<float> value;
        bool same = true;
        for (PlacedNode* node : selected) {
            const std::vector<float*> fields = fieldsOf(access, *node);
            // The first node without the field settles the matter. Values gathered so far are
            // dropped, because the text and the mixed mark below both require `offered`.
            if (fields.empty()) {
                offered = false;
                break;
            }
            for (const float* field : fields) {
                if (value && *value != *field) same = false;
                value = *field;
            }
        }
        controls_.setEnabled(f.id, offered);
        // The text is kept as well as shown, since Apply detects an edit by comparing the control
        // with it. A field that is mixed or not offered is recorded as empty.
        shown_[f.id] = offered && same && value ? formfields::exact(*value, 2) : std::string();
        controls_.setText(f.id, shown_[f.id]);
        // Tells apart the two reasons for an empty field: differing values, which may be
        // overwritten by typing, and a field that does not apply.
        mixed_[f.id] = offered && !same;
        anyField = anyField || offered;
    }

    // The item type: offered for special items, shown when they share it.
    bool items = !selected.empty();
    int entry = -1;
    for (const PlacedNode* node : selected) {
        const int e = itemEntry(node);
        items = items && e >= 0;
        // The first node sets the entry, and a differing one turns it to -2. That value sticks,
        // because itemEntry never returns less than -1: entries 1, 3, 3 give 1, -2, -2.
        entry = node == selected.front() || e == entry ? e : -2;
    }
    controls_.setEnabled(kItemType, items);
    controls_.setCurrentEntry(kItemType, items && entry >= 0 ? entry : -1);

    // A decoration's static rotation and kind of animation, when one is selected.
    DecorationHandle* one = selected.size() == 1 ? decoration(*selected.front()) : nullptr;
    // Static rotation can be ticked only where the decoration has a translation; one placed by a
    // matrix alone leaves the box disabled. The tick itself still reflects whether a rotation
    // exists.
    controls_.setEnabled(kStaticRotation, one != nullptr && one->translation() != nullptr);
    controls_.setChecked(kStaticRotation, one && one->rotation());
    controls_.setEnabled(kAnimation, one != nullptr);
    // -1 selects no entry when there is not exactly one decoration; a decoration without animation
    // selects entry 0 instead.
    controls_.setCurrentEntry(kAnimation, !one ? -1 : one->spin() ? 1 : one->precession() ? 2 : 0);

    // The swatches of a light's colours, from the numbers the fields show.
    for (const auto& [swatch, first] : colourSwatches()) {
        // Must follow the typed field loop, which has just enabled or disabled the red field and
        // filled shown_ for all three components.
        controls_.setEnabled(swatch, controls_.enabled(first));
        std::string colour;
        float rgb[3];
        bool whole = true;
        for (int i = 0; i < 3 && whole; ++i) {
            const std::string& text = shown_[first + i];
            // One empty component, mixed or not offered, stops the loop and leaves the swatch
            // without a colour. The array is read only when all three were filled.
            whole = !text.empty();
            if (whole) rgb[i] = std::strtof(text.c_str(), nullptr);
        }
        if (whole) {
            char hex[8];
            // Light values may be any number, so they are clamped first; otherwise 2.0 would give
            // 510 and need three hex digits. 0.5 becomes 127.5, rounds to 128 and prints as 80.
            // The buffer holds exactly the hash, six digits and the terminator.
            auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(rgb[0]), byte(rgb[1]),
                          byte(rgb[2]));
            colour = hex;
        }
        controls_.setText(swatch, colour);
    }

    // Follows the typed fields alone: a selection that offers only a texture leaves Apply
    // disabled, as texture choices do not pass through it.
    controls_.setEnabled(kApply, anyField);
}

const std::vector<std::pair<int, int>>& CSelectionFormView::colourSwatches() {
    static const std::vector<std::pair<int, int>> swatches = {
        {kDiffuseColour, kDiffuse}, {kAmbientColour, kAmbient}, {kSpecularColour, kSpecular}};
    return swatches;
}

void CSelectionFormView::ChooseColour(int swatchId) {
    int first = 0;
    for (const auto& [swatch, field] : colourSwatches())
        if (swatch == swatchId) first = field;
    // Leaves when the id is no known swatch, for which `first` stays 0, or when the swatch is
    // disabled because the selection has no light colours.
    if (!first || !controls_.enabled(swatchId)) return;
    const std::string current = controls_.text(swatchId);
    const std::optional<std::string> chosen = controls_.chooseColour(swatchId, current);
    unsigned r = 0, g = 0, b = 0;
    // No choice, the same colour again or text that is not a hash with six hex digits leaves the
    // fields untouched. When the lights differ, `current` is empty, so any colour counts as a
    // change.
    if (!chosen || *chosen == current || chosen->size() != 7 ||
        std::sscanf(chosen->c_str(), "#%2x%2x%2x", &r, &g, &b) != 3)
        return;
    const unsigned rgb[3] = {r, g, b};
    // Writes red, green and blue to consecutive ids and skips alpha, the fourth. A byte of 128
    // becomes about 0.502, which Refresh turns back into 128.
    for (int i = 0; i < 3; ++i)
        controls_.setText(first + i, formfields::exact(float(rgb[i] / 255.0), 2));
    // Apply reads the whole form, so other fields edited but not yet applied are stored in the
    // same step. Refresh then brings the swatch and the recorded texts in line with the stored
    // values.
    Apply();
    Refresh();
}

void CSelectionFormView::Apply() {
    const std::vector<PlacedNode*> selected = nodes();
    FieldEdits edits;
    // The step is named by what it changes, when that is one thing.
    std::string step;
    for (const TypedField& f : typedFields()) {
        // Refresh enabled just the fields that every selected node has, so a disabled control is
        // never read.
        if (!controls_.enabled(f.id)) continue;
        const std::string text = controls_.text(f.id);
        // A field the nodes differ in stays as they have it until something is typed.
        if (mixed_[f.id] && text.find_first_not_of(" \t") == std::string::npos) continue;
        // A field left as shown keeps the nodes' own values, which may be
        // finer than the form shows them.
        if (!mixed_[f.id] && text == shown_[f.id]) continue;
        const double typed = readDouble(text.c_str());
        // The range is tested on the number as typed, before an angle is reduced. A refusal skips
        // this field alone: the others are still stored, and with several refusals the focus ends
        // on the last.
        if (!formfields::startsWithNumber(text) || !f.limit->contains(typed)) {
            doc_.host().showMessage(formfields::refusal(f.what, *f.limit, f.unit));
            controls_.focusAndSelectAll(f.id);
            continue;
        }
        const Access& access = f.access;
        // Narrowed to float before the comparison below, so that typing 0.1 over a stored 0.1
        // counts as no change; as a double it would differ from the float.
        const float value = float(access.reducesAngle ? reduceAngle(typed) : typed);
        bool changes = false;
        for (PlacedNode* node : selected)
            for (float* field : fieldsOf(access, *node)) {
                // One differing field is enough to count as a change, but the value is set on all
                // of them, which is how a mixed field becomes uniform.
                changes = changes || *field != value;
                edits.set(*field, value);
            }
        // A field whose typed value matches what is stored does not influence the step's name.
        if (!changes) continue;
        const std::string name = stepName(f.id);
        // Changed width and depth both give "Size", so the step keeps that name. An angle changed
        // as well turns it into the general name, and further fields cannot turn it back.
        step = step.empty() || step == name ? name : kApplyStep;
    }
    // Committed once, after all fields are checked, so one undo step covers the whole press. The
    // views are updated afterwards and so draw the new values.
    edits.commit(doc_, step.empty() ? kApplyStep : step);
    doc_.host().updateAllViews();
}

void CSelectionFormView::ChooseTexture() {
    std::vector<PlacedNode*> surfaces;
    for (PlacedNode* node : nodes()) {
        const std::vector<PlacedNode*> of = surfacesOf(node);
        // All or nothing: one node without surfaces ends the action before the file choice opens.
        // Decorations contribute each of their walls.
        if (of.empty()) return;
        surfaces.insert(surfaces.end(), of.begin(), of.end());
    }
    if (surfaces.empty()) return;
    std::string path = formfields::chooseTexture(doc_, workingFolder);
    // An empty path means there is no picture to assign, and the document stays unchanged.
    if (path.empty()) return;
    if (doc_.assignTexture(surfaces, path)) Refresh();
}

void CSelectionFormView::ItemTypeChanged() {
    const int entry = controls_.currentEntry(kItemType);
    // Rejects the -1 that Refresh sets when the items share no type, and an index beyond the
    // table, before it is used for the lookup below.
    if (entry < 0 || size_t(entry) >= specialItemKinds().size()) return;
    std::vector<Item*> items;
    for (PlacedNode* node : nodes()) {
        // Checked for every node before anything changes, so a mixed selection is never partly
        // converted. It also guarantees that the cast below yields an item.
        if (itemEntry(node) < 0) return;
        items.push_back(dynamic_cast<Item*>(node));
    }
    doc_.changeItemTypes(items, specialItemKinds()[size_t(entry)].id);
}

PlacedNode* CSelectionFormView::TexturePropertiesTarget() const {
    PlacedNode* node = doc_.selectedNode();
    // Having no selected node is fine here, as surfacesOf returns an empty list for null. A
    // decoration with exactly one wall gives that wall; one with more gives null, since the dialog
    // edits a single mapping.
    const std::vector<PlacedNode*> of = surfacesOf(node);
    return of.size() == 1 ? of.front() : nullptr;
}

void CSelectionFormView::AnimationChanged() {
    auto* d = dynamic_cast<DecorationHandle*>(doc_.selectedNode());
    const int entry = controls_.currentEntry(kAnimation);
    // The entry number goes to the document as it is. The form is refreshed only when the call
    // reports success, since a different animation changes which axis, speed and angle fields are
    // offered.
    if (d && doc_.setAnimation(d, entry)) Refresh();
}

void CSelectionFormView::StaticRotationChanged() {
    auto* d = dynamic_cast<DecorationHandle*>(doc_.selectedNode());
    // Passes the box's state after the click. On success the refresh offers or withdraws the
    // rotation axis and angle fields.
    if (d && doc_.setStaticRotation(d, controls_.checked(kStaticRotation))) Refresh();
}

bool CSelectionFormView::Clicked(int id) {
    static const formfields::Button<CSelectionFormView> kButtons[] = {
        {kApply, &CSelectionFormView::Apply},
        {kChooseTexture, &CSelectionFormView::ChooseTexture},
        {kAnimation, &CSelectionFormView::AnimationChanged},
        {kStaticRotation, &CSelectionFormView::StaticRotationChanged},
    };
    // Swatches are matched first because their action needs the clicked id, whereas the table's
    // actions take no argument. A swatch click counts as handled even if no colour is chosen.
    for (const auto& swatch : colourSwatches())
        if (swatch.first == id) {
            ChooseColour(id);
            return true;
        }
    return formfields::click(*this, kButtons, id);
}
