#include "CTexturePropertiesDgl.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "EditorControlIds.h"
#include "FormControls.h"
#include "FormFields.h"
#include "PlacedNode.h"
#include "TextureMapping.h"
#include "ValueLimits.h"
#include "XmlElement.h"

using namespace texturedialog;

namespace {

// The five placement values of a mapping, kept in a copy of the mapping so
// that they go back exactly as they were: the rotation setter would reduce an
// angle beyond a full turn, which a level file may hold.
class Placement {
public:
    explicit Placement(const TextureMapping& mapping) : values_(mapping) {}

    TextureMapping& values() { return values_; }

    bool operator==(const Placement& o) const {
        const TextureMapping &a = values_, &b = o.values_;
        return a.getTranslationS() == b.getTranslationS() &&
               a.getTranslationT() == b.getTranslationT() && a.getScaleS() == b.getScaleS() &&
               a.getScaleT() == b.getScaleT() && a.getRotation() == b.getRotation();
    }

    // The mapping takes these values and keeps its picture: its slot, its GL
    // texture and whether that still has to be bound are as they are now.
    void restoreInto(TextureMapping& mapping) const {
        const int slot = mapping.getTextureID();
        const GLuint name = mapping.getTextureName();
        const bool rebind = mapping.getNeedsRebind();
        mapping = values_;
        mapping.setTextureID(slot);
        mapping.setTextureName(name);
        mapping.setNeedsRebind(rebind);
    }

private:
    TextureMapping values_;
};

// One value of the placement: its edit, its spin arrows and their step.
struct Field {
    int edit;
    int spin;
    double step;
    const ValueLimit* limit;
    float (TextureMapping::*get)() const;
    void (TextureMapping::*set)(float);
};

// In the order Apply stores them.
const Field kFields[] = {
    {kTranslationS, kTranslationSSpin, 0.05, &limits::kTexturePlacement,
     &TextureMapping::getTranslationS, &TextureMapping::setTranslationS},
    {kTranslationT, kTranslationTSpin, 0.05, &limits::kTexturePlacement,
     &TextureMapping::getTranslationT, &TextureMapping::setTranslationT},
    {kScaleS, kScaleSSpin, 0.05, &limits::kTexturePlacement, &TextureMapping::getScaleS,
     &TextureMapping::setScaleS},
    {kScaleT, kScaleTSpin, 0.05, &limits::kTexturePlacement, &TextureMapping::getScaleT,
     &TextureMapping::setScaleT},
    {kRotation, kRotationSpin, 0.5, &limits::kAngle, &TextureMapping::getRotation,
     &TextureMapping::setRotation},
};

// Makes `mapping` go from `before` to `after` as a step of the history.
void changePlacement(CLevelMapDoc& doc, TextureMapping* mapping, const Placement& before,
                     const Placement& after, const std::string& name,
                     const std::string& mergeKey = {}) {
    if (after == before) return;
    doc.change(
        name, [mapping, after] { after.restoreInto(*mapping); },
        [mapping, before] { before.restoreInto(*mapping); }, mergeKey);
}

}  // namespace

CTexturePropertiesDgl::CTexturePropertiesDgl(CLevelMapDoc& doc, FormControls& controls,
                                             PlacedNode& node, std::function<void()> onClose)
    : doc_(doc),
      controls_(controls),
      node_(&node),
      mapping_(dynamic_cast<TextureMapping*>(&node)),
      onClose_(std::move(onClose)) {
    if (!mapping_) throw std::invalid_argument("the texture dialog needs a floor or a wall");
    removed_ = doc_.nodeWillBeRemoved.subscribe([this](const CSGNode* gone) {
        if (gone == node_) close();
    });
    replaced_ = doc_.levelWillBeReplaced.subscribe([this] { close(); });
}

CTexturePropertiesDgl::~CTexturePropertiesDgl() = default;

void CTexturePropertiesDgl::Fill() {
    if (!open_) return;
    for (const Field& field : kFields)
        controls_.setText(field.edit, formfields::fixed((mapping_->*field.get)(), 4));
}

bool CTexturePropertiesDgl::Spin(int spinId, int delta) {
    for (const Field& field : kFields) {
        if (field.spin != spinId) continue;
        if (!open_) return true;
        const double value = (mapping_->*field.get)();
        Placement before(*mapping_), after(*mapping_);
        const double next = delta > 0 ? value - field.step : value + field.step;
        (after.values().*field.set)(float(field.limit->clamp(next)));
        char mergeKey[64];
        std::snprintf(mergeKey, sizeof mergeKey, "spin %p %d", static_cast<void*>(mapping_),
                      spinId);
        changePlacement(doc_, mapping_, before, after, kSpinStep, mergeKey);
        controls_.setText(field.edit, formfields::fixed((mapping_->*field.get)(), 4));
        return true;
    }
    return false;
}

bool CTexturePropertiesDgl::Apply() {
    if (!open_) return false;
    Placement before(*mapping_), after(*mapping_);
    for (const Field& field : kFields) {
        const double value = readDouble(controls_.text(field.edit).c_str());
        if (!field.limit->contains(value)) {
            // Nothing is stored while a value is out of range.
            doc_.host().showMessage("Not a valid value! (valid range: " + field.limit->rangeText() +
                                    ")");
            controls_.focusAndSelectAll(field.edit);
            return false;
        }
        (after.values().*field.set)(float(value));
    }
    changePlacement(doc_, mapping_, before, after, kApplyStep);
    Fill();
    return true;
}

void CTexturePropertiesDgl::OK() {
    if (Apply()) close();
}

void CTexturePropertiesDgl::close() {
    if (!open_) return;
    open_ = false;
    removed_.reset();
    replaced_.reset();
    // The owner may destroy this object from the callback: nothing of it is
    // touched after the call.
    auto onClose = std::move(onClose_);
    if (onClose) onClose();
}
