#include "CSelectionFormView.h"

#include <cmath>
#include <cstdio>

#include "CLevelMapDoc.h"
#include "EditorControlIds.h"
#include "FormControls.h"
#include "FormFields.h"
#include "Item.h"
#include "LevelFloor.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"

using namespace selectionform;
using formfields::FieldReader;
using formfields::fixed;

const CSelectionFormView::ItemTypeEntry CSelectionFormView::kItemTypes[5] = {
    {"ITEM_LIFE_EXTRA", ITEM_LIFE_EXTRA},           {"ITEM_NO_GROWTH", ITEM_NO_GROWTH},
    {"ITEM_DECREASE_LENGTH", ITEM_DECREASE_LENGTH}, {"ITEM_INCREASE_SPEED", ITEM_INCREASE_SPEED},
    {"ITEM_DECREASE_SPEED", ITEM_DECREASE_SPEED},
};

namespace {

// What the form offers for one kind of selection.
struct Kind {
    const char* label;  // shown in 1010
    bool texture;       // picture, its dialog
    bool size;          // width and depth
    bool angle;         // a wall's orientation or the marker's heading
    int listEntry;      // the item type list's entry; -1: not an item the form edits
    bool apply;
};

constexpr Kind kNone{"NONE", false, false, false, -1, false};
constexpr Kind kUnknown{"UNKNOWN", false, false, false, -1, false};
constexpr Kind kFloor{"LEVEL_FLOOR", true, false, false, -1, false};
constexpr Kind kWall{"WALL", true, true, true, -1, true};
constexpr Kind kMarker{"SNAKE_START_POSITION", false, false, true, -1, true};

Kind kindOf(const PlacedNode* node) {
    if (!node) return kNone;
    if (dynamic_cast<const LevelFloor*>(node)) return kFloor;
    if (dynamic_cast<const Wall*>(node)) return kWall;
    if (dynamic_cast<const SnakeStartMarker*>(node)) return kMarker;
    if (const auto* item = dynamic_cast<const Item*>(node)) {
        for (int i = 0; i < 5; ++i) {
            const auto& entry = CSelectionFormView::kItemTypes[i];
            if (entry.type == item->itemType) return {entry.label, false, false, false, i, true};
        }
    }
    return kUnknown;
}

// The amounts an item type accepts; an item type without one has no amount
// to edit.
struct AmountRange {
    int type;
    double low, high;
};
constexpr AmountRange kAmountRanges[] = {
    {ITEM_NO_GROWTH, 5, 20},
    {ITEM_DECREASE_LENGTH, 0.5, 2.5},
    {ITEM_INCREASE_SPEED, 0.1, 1},
    {ITEM_DECREASE_SPEED, 0.1, 1},
};

// An angle of a full turn or more loses its whole turns, counted from the
// angle's integer part truncated toward zero: 725.5 -> 5.5, -400 -> -40.
double reduceAngle(double v) {
    if (v < 360 && v > -360) return v;
    return v - 360.0 * std::trunc(std::trunc(v) / 360.0);
}

std::string angleMessage() {
    return "Not a valid value for selection angle! (valid range: " + limits::kAngle.rangeText() +
           " degrees)";
}

}  // namespace

void CSelectionFormView::OnInitialUpdate() {
    std::vector<std::string> labels;
    for (const auto& entry : kItemTypes) labels.push_back(entry.label);
    controls_.setListEntries(kItemType, labels);
    Refresh();
}

void CSelectionFormView::enableSize(bool enabled) {
    for (int id : {kWidth, kDepth}) {
        controls_.setEnabled(id, enabled);
        if (!enabled) controls_.setText(id, "");
    }
}

void CSelectionFormView::enableAngle(bool enabled, float value) {
    controls_.setEnabled(kAngle, enabled);
    controls_.setText(kAngle, enabled ? fixed(value, 2) : std::string());
}

void CSelectionFormView::enableItem(bool enabled) {
    for (int id : {kItemType, kRespawnTime, kTimeToLive, kAmount}) {
        controls_.setEnabled(id, enabled);
        if (!enabled && id != kItemType) controls_.setText(id, "");
    }
    if (!enabled) controls_.setCurrentEntry(kItemType, -1);
}

void CSelectionFormView::Refresh() {
    const PlacedNode* node = doc_.selectedNode();
    const Kind kind = kindOf(node);
    controls_.setText(kKind, kind.label);

    controls_.setEnabled(kChooseTexture, kind.texture);
    controls_.setEnabled(kTextureProperties, kind.texture);
    const auto* mapping = dynamic_cast<const TextureMapping*>(node);
    controls_.setText(kTexture, kind.texture && mapping
                                    ? formfields::slotName(doc_, mapping->getTextureID())
                                    : std::string());

    const auto* wall = dynamic_cast<const Wall*>(node);
    enableSize(kind.size && wall);
    if (kind.size && wall) {
        controls_.setText(kWidth, fixed(wall->width, 2));
        controls_.setText(kDepth, fixed(wall->depth, 2));
    }

    float angle = 0;
    if (wall) angle = wall->orientationAngle;
    if (const auto* marker = dynamic_cast<const SnakeStartMarker*>(node)) angle = marker->heading;
    enableAngle(kind.angle, angle);

    const auto* item = dynamic_cast<const Item*>(node);
    enableItem(kind.listEntry >= 0 && item);
    if (kind.listEntry >= 0 && item) {
        controls_.setCurrentEntry(kItemType, kind.listEntry);
        controls_.setText(kRespawnTime, fixed(item->respawnTime, 2));
        controls_.setText(kTimeToLive, fixed(item->timeToLive, 2));
        controls_.setText(kAmount, fixed(item->amount, 2));
        if (item->itemType == ITEM_LIFE_EXTRA) {
            controls_.setEnabled(kAmount, false);
            controls_.setText(kAmount, "");
        }
    }

    controls_.setEnabled(kApply, kind.apply);
}

void CSelectionFormView::Apply() {
    PlacedNode* node = doc_.selectedNode();
    FieldEdits edits;
    FieldReader read(doc_.host(), controls_, edits);
    if (auto* wall = dynamic_cast<Wall*>(node)) {
        read.real(kWidth, 1, 99, "Not a valid value for selection width! (valid range: 1-99 units)",
                  wall->width);
        read.real(kDepth, 1, 99,
                  "Not a valid value for selection heigth! (valid range: 1-99 units)", wall->depth);
        double angle = 0;
        if (read.real(kAngle, limits::kAngle, angleMessage(), angle))
            edits.set(wall->orientationAngle, float(reduceAngle(angle)));
    } else if (auto* marker = dynamic_cast<SnakeStartMarker*>(node)) {
        double angle = 0;
        if (read.real(kAngle, limits::kAngle, angleMessage(), angle))
            edits.set(marker->heading, float(reduceAngle(angle)));
    } else if (auto* item = dynamic_cast<Item*>(node)) {
        read.real(kRespawnTime, 20, 120,
                  "Not a valid value for item respawn time! (valid range: 20-120 seconds)",
                  item->respawnTime);
        // The message's range is not the one tested: 1, a new item's own
        // time to live, is accepted.
        read.real(kTimeToLive, 1, 20,
                  "Not a valid value for item TTL before picked! (valid range: 2-20 seconds)",
                  item->timeToLive);
        for (const auto& range : kAmountRanges) {
            if (range.type != item->itemType) continue;
            char message[128];
            std::snprintf(message, sizeof message,
                          "Not a valid value for amount value! (valid values range: %2.2f-%2.2f)",
                          range.low, range.high);
            read.real(kAmount, range.low, range.high, message, item->amount);
        }
    }
    edits.commit(doc_, kApplyStep);
    doc_.host().updateAllViews();
}

void CSelectionFormView::ChooseTexture() {
    PlacedNode* node = doc_.selectedNode();
    const Kind kind = kindOf(node);
    if (!kind.texture) return;
    std::string path = formfields::chooseTexture(doc_, workingFolder);
    if (path.empty()) return;
    controls_.setText(kKind, kind.label);
    if (doc_.assignTexture(node, path)) controls_.setText(kTexture, path);
}

void CSelectionFormView::ItemTypeChanged() {
    auto* item = dynamic_cast<Item*>(doc_.selectedNode());
    const int entry = controls_.currentEntry(kItemType);
    if (!item || entry < 0 || entry >= 5) return;
    doc_.changeItemType(item, kItemTypes[entry].type);
    doc_.host().updateAllViews();
}

PlacedNode* CSelectionFormView::TexturePropertiesTarget() const {
    return kindOf(doc_.selectedNode()).texture ? doc_.selectedNode() : nullptr;
}

bool CSelectionFormView::Clicked(int id) {
    static const formfields::Button<CSelectionFormView> kButtons[] = {
        {kApply, &CSelectionFormView::Apply},
        {kChooseTexture, &CSelectionFormView::ChooseTexture},
    };
    return formfields::click(*this, kButtons, id);
}
