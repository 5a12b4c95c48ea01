#include "NodeHandle.h"

#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "Wall.h"

namespace {
template <class T>
T* firstChild(const CSGGroup& group) {
    for (const auto& child : group.children)
        if (auto* t = dynamic_cast<T*>(child.get())) return t;
    return nullptr;
}
}  // namespace

CSGNode* DecorationHandle::target() const { return &group_; }

CSGTranslation* DecorationHandle::translation() const { return firstChild<CSGTranslation>(group_); }
CSGRotation* DecorationHandle::rotation() const { return firstChild<CSGRotation>(group_); }
CSGAnimRotation* DecorationHandle::spin() const { return firstChild<CSGAnimRotation>(group_); }
CSGAnimZPrecession* DecorationHandle::precession() const {
    return firstChild<CSGAnimZPrecession>(group_);
}

std::vector<Wall*> DecorationHandle::walls() const {
    std::vector<Wall*> walls;
    forEachNode(group_, [&](CSGNode& node) {
        if (auto* wall = dynamic_cast<Wall*>(&node)) walls.push_back(wall);
    });
    return walls;
}

void DecorationHandle::pull() {
    const CSGTranslation* t = translation();
    x = t ? t->VX : 0;
    y = t ? t->VY : 0;
    z = t ? t->VZ : 0;
}

void DecorationHandle::moveTo(float nx, float nz) {
    CSGTranslation* t = translation();
    if (!t) return;  // a group placed otherwise stays where it is
    t->VX = nx;
    t->VZ = nz;
    pull();
}

float DecorationHandle::nodeX() const {
    const CSGTranslation* t = translation();
    return t ? t->VX : 0;
}

float DecorationHandle::nodeZ() const {
    const CSGTranslation* t = translation();
    return t ? t->VZ : 0;
}

CSGNode* LightHandle::target() const { return &light_; }

void LightHandle::pull() {
    x = light_.position[0];
    y = light_.position[1];
    z = light_.position[2];
}

void LightHandle::moveTo(float nx, float nz) {
    light_.position[0] = nx;
    light_.position[2] = nz;
    pull();
}

float LightHandle::nodeX() const { return light_.position[0]; }
float LightHandle::nodeZ() const { return light_.position[2]; }

bool isDecorationGroup(const CSGNode& node, const LevelReader& level) {
    return &node != static_cast<const CSGNode*>(level.levelGroup) &&
           dynamic_cast<const CSGGroup*>(&node) != nullptr;
}
