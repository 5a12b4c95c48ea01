#include "CSelectionFormView.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "CLevelMapDoc.h"
#include "EditorControlIds.h"
#include "FormControls.h"
#include "FormFields.h"
#include "Item.h"
#include "LevelFloor.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "XmlElement.h"

using namespace selectionform;
using formfields::fixed;

const CSelectionFormView::ItemTypeEntry CSelectionFormView::kItemTypes[5] = {
    {"ITEM_LIFE_EXTRA", ITEM_LIFE_EXTRA},           {"ITEM_NO_GROWTH", ITEM_NO_GROWTH},
    {"ITEM_DECREASE_LENGTH", ITEM_DECREASE_LENGTH}, {"ITEM_INCREASE_SPEED", ITEM_INCREASE_SPEED},
    {"ITEM_DECREASE_SPEED", ITEM_DECREASE_SPEED},
};

namespace {

// The item type list's entry of a special item the form edits; -1 for any
// other node.
int itemEntry(const PlacedNode* node) {
    if (const auto* item = dynamic_cast<const Item*>(node))
        for (int i = 0; i < 5; ++i)
            if (CSelectionFormView::kItemTypes[i].type == item->itemType) return i;
    return -1;
}

// What the kind field says of one node.
const char* kindLabel(const PlacedNode* node) {
    if (dynamic_cast<const LevelFloor*>(node)) return "LEVEL_FLOOR";
    if (dynamic_cast<const Wall*>(node)) return "WALL";
    if (dynamic_cast<const SnakeStartMarker*>(node)) return "SNAKE_START_POSITION";
    const int entry = itemEntry(node);
    return entry >= 0 ? CSelectionFormView::kItemTypes[entry].label : "UNKNOWN";
}

bool isSurface(const PlacedNode* node) {
    return dynamic_cast<const Wall*>(node) || dynamic_cast<const LevelFloor*>(node);
}

// An angle of a full turn or more loses its whole turns, counted from the
// angle's integer part truncated toward zero: 725.5 -> 5.5, -400 -> -40.
double reduceAngle(double v) {
    if (v < 360 && v > -360) return v;
    return v - 360.0 * std::trunc(std::trunc(v) / 360.0);
}

// How one typed field reads and writes a node: nothing when the node has no
// such field.
struct Access {
    std::function<float*(PlacedNode&)> field;
    bool reducesAngle = false;
};

float* wallOnly(PlacedNode& n, float Wall::*member) {
    auto* wall = dynamic_cast<Wall*>(&n);
    return wall ? &(wall->*member) : nullptr;
}

// The special items the form edits (the five of the list); an item of
// another type shows only its place.
Item* specialItem(PlacedNode& n) { return itemEntry(&n) >= 0 ? dynamic_cast<Item*>(&n) : nullptr; }

const std::map<int, Access>& accesses() {
    static const std::map<int, Access> table = {
        {kWidth, {[](PlacedNode& n) { return wallOnly(n, &Wall::width); }}},
        {kDepth, {[](PlacedNode& n) { return wallOnly(n, &Wall::depth); }}},
        {kAngle,
         {[](PlacedNode& n) -> float* {
              if (auto* wall = dynamic_cast<Wall*>(&n)) return &wall->orientationAngle;
              if (auto* marker = dynamic_cast<SnakeStartMarker*>(&n)) return &marker->heading;
              return nullptr;
          },
          true}},
        {kPositionX,
         {[](PlacedNode& n) -> float* { return dynamic_cast<LevelFloor*>(&n) ? nullptr : &n.x; }}},
        {kPositionZ,
         {[](PlacedNode& n) -> float* { return dynamic_cast<LevelFloor*>(&n) ? nullptr : &n.z; }}},
        {kRespawnTime,
         {[](PlacedNode& n) -> float* {
             Item* item = specialItem(n);
             return item ? &item->respawnTime : nullptr;
         }}},
        {kTimeToLive,
         {[](PlacedNode& n) -> float* {
             Item* item = specialItem(n);
             return item ? &item->timeToLive : nullptr;
         }}},
        // An extra life has no amount.
        {kAmount,
         {[](PlacedNode& n) -> float* {
             Item* item = specialItem(n);
             return item && item->itemType != ITEM_LIFE_EXTRA ? &item->amount : nullptr;
         }}},
    };
    return table;
}

}  // namespace

const std::vector<CSelectionFormView::TypedField>& CSelectionFormView::typedFields() {
    static const std::vector<TypedField> fields = {
        {kWidth, kWidthRange, &limits::kWallSize, "selection width", "units"},
        {kDepth, kDepthRange, &limits::kWallSize, "selection depth", "units"},
        {kAngle, kAngleRange, &limits::kAngle, "selection angle", "degrees"},
        {kPositionX, kPositionXRange, &limits::kPosition, "position X", "units"},
        {kPositionZ, kPositionZRange, &limits::kPosition, "position Z", "units"},
        {kRespawnTime, kRespawnTimeRange, &limits::kItemTime, "item respawn time", "seconds"},
        {kTimeToLive, kTimeToLiveRange, &limits::kItemTime, "item TTL before picked", "seconds"},
        {kAmount, kAmountRange, &limits::kItemAmount, "amount value", ""},
    };
    return fields;
}

std::vector<PlacedNode*> CSelectionFormView::nodes() const { return doc_.selection().nodes(); }

void CSelectionFormView::OnInitialUpdate() {
    std::vector<std::string> labels;
    for (const auto& entry : kItemTypes) labels.push_back(entry.label);
    controls_.setListEntries(kItemType, labels);
    Refresh();
}

void CSelectionFormView::Refresh() {
    const std::vector<PlacedNode*> selected = nodes();
    for (const TypedField& f : typedFields())
        controls_.setText(f.rangeLabel, formfields::rangeLabel(*f.limit, f.unit));

    // What is selected: one kind, the same kind several times, or a mix.
    std::string kind = "NONE";
    if (!selected.empty()) {
        kind = kindLabel(selected.front());
        for (const PlacedNode* node : selected)
            if (kind != kindLabel(node)) kind = "MIXED";
        if (selected.size() > 1) kind += " (" + std::to_string(selected.size()) + ")";
    }
    controls_.setText(kKind, kind);

    // The picture: offered for floors and walls, shown when they share it.
    bool surfaces = !selected.empty();
    for (const PlacedNode* node : selected) surfaces = surfaces && isSurface(node);
    controls_.setEnabled(kChooseTexture, surfaces);
    controls_.setEnabled(kTextureProperties, surfaces && selected.size() == 1);
    std::optional<std::string> picture;
    bool samePicture = surfaces;
    for (const PlacedNode* node : selected) {
        if (!surfaces) break;
        const std::string name =
            formfields::slotName(doc_, dynamic_cast<const TextureMapping*>(node)->getTextureID());
        if (picture && *picture != name) samePicture = false;
        picture = name;
    }
    controls_.setText(kTexture, samePicture && picture ? *picture : std::string());

    // The typed fields: offered when every node has the field.
    bool anyField = false;
    mixed_.clear();
    for (const TypedField& f : typedFields()) {
        const Access& access = accesses().at(f.id);
        bool offered = !selected.empty();
        std::optional<float> value;
        bool same = true;
        for (PlacedNode* node : selected) {
            const float* field = access.field(*node);
            if (!field) {
                offered = false;
                break;
            }
            if (value && *value != *field) same = false;
            value = *field;
        }
        controls_.setEnabled(f.id, offered);
        controls_.setText(f.id, offered && same && value ? fixed(*value, 2) : std::string());
        mixed_[f.id] = offered && !same;
        anyField = anyField || offered;
    }

    // The item type: offered for special items, shown when they share it.
    bool items = !selected.empty();
    int entry = -1;
    for (const PlacedNode* node : selected) {
        const int e = itemEntry(node);
        items = items && e >= 0;
        entry = node == selected.front() || e == entry ? e : -2;
    }
    controls_.setEnabled(kItemType, items);
    controls_.setCurrentEntry(kItemType, items && entry >= 0 ? entry : -1);

    controls_.setEnabled(kApply, anyField);
}

void CSelectionFormView::Apply() {
    const std::vector<PlacedNode*> selected = nodes();
    FieldEdits edits;
    for (const TypedField& f : typedFields()) {
        if (!controls_.enabled(f.id)) continue;
        const std::string text = controls_.text(f.id);
        // A field the nodes differ in stays as they have it until something is typed.
        if (mixed_[f.id] && text.find_first_not_of(" \t") == std::string::npos) continue;
        const double typed = readDouble(text.c_str());
        if (!formfields::startsWithNumber(text) || !f.limit->contains(typed)) {
            doc_.host().showMessage(formfields::refusal(f.what, *f.limit, f.unit));
            controls_.focusAndSelectAll(f.id);
            continue;
        }
        const Access& access = accesses().at(f.id);
        const float value = float(access.reducesAngle ? reduceAngle(typed) : typed);
        for (PlacedNode* node : selected)
            if (float* field = access.field(*node)) edits.set(*field, value);
    }
    edits.commit(doc_, kApplyStep);
    doc_.host().updateAllViews();
}

void CSelectionFormView::ChooseTexture() {
    std::vector<PlacedNode*> surfaces;
    for (PlacedNode* node : nodes()) {
        if (!isSurface(node)) return;
        surfaces.push_back(node);
    }
    if (surfaces.empty()) return;
    std::string path = formfields::chooseTexture(doc_, workingFolder);
    if (path.empty()) return;
    if (doc_.assignTexture(surfaces, path)) Refresh();
}

void CSelectionFormView::ItemTypeChanged() {
    const int entry = controls_.currentEntry(kItemType);
    if (entry < 0 || entry >= 5) return;
    std::vector<Item*> items;
    for (PlacedNode* node : nodes()) {
        if (itemEntry(node) < 0) return;
        items.push_back(dynamic_cast<Item*>(node));
    }
    doc_.changeItemTypes(items, kItemTypes[entry].type);
    doc_.host().updateAllViews();
}

PlacedNode* CSelectionFormView::TexturePropertiesTarget() const {
    PlacedNode* node = doc_.selectedNode();
    return isSurface(node) ? node : nullptr;
}

bool CSelectionFormView::Clicked(int id) {
    static const formfields::Button<CSelectionFormView> kButtons[] = {
        {kApply, &CSelectionFormView::Apply},
        {kChooseTexture, &CSelectionFormView::ChooseTexture},
    };
    return formfields::click(*this, kButtons, id);
}
