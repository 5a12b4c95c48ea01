/*
 * Lets decorations, lights and single transforms be moved like placed nodes while the position
 * itself stays in the tree. A pull copies the node's place into the handle's x, y and z; moveTo
 * writes the node first and then pulls, so both agree after a move. A transform's handle does both
 * through its decoration's handle. If something else changes the node, the copies stay old until
 * the next pull, whereas nodeX and nodeZ read the node each time.
 */
#include "NodeHandle.h"

#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "Wall.h"

namespace {
// Looks at direct children only, in their stored order, and gives null if none is of the type; a
// transform in a nested group is not found.
template <class T>
T* firstChild(const CSGGroup& group) {
    for (const auto& child : group.children)
        if (auto* t = dynamic_cast<T*>(child.get())) return t;
    return nullptr;
}
}  // namespace

CSGNode* DecorationHandle::target() const {
    return &group_;
}

CSGTranslation* DecorationHandle::translation() const {
    return firstChild<CSGTranslation>(group_);
}
CSGTransformation* DecorationHandle::transformation() const {
    return firstChild<CSGTransformation>(group_);
}
CSGRotation* DecorationHandle::rotation() const {
    return firstChild<CSGRotation>(group_);
}
CSGAnimRotation* DecorationHandle::spin() const {
    return firstChild<CSGAnimRotation>(group_);
}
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

bool DecorationHandle::placeable() const {
    return translation() || transformation();
}

void DecorationHandle::pull() {
    x = nodeX();
    z = nodeZ();
    // The translation goes before the matrix here as in moveTo, nodeX and nodeZ. If one of them
    // chose otherwise, a move would write one place and read back another.
    if (const CSGTranslation* t = translation())
        y = t->VY;
    else if (const CSGTransformation* m = transformation())
        y = m->matrix.at(1, 3);
    else
        y = 0;
}

void DecorationHandle::moveTo(float nx, float nz) {
    if (CSGTranslation* t = translation()) {
        t->VX = nx;
        t->VZ = nz;
    } else if (CSGTransformation* m = transformation()) {
        // Column 3 holds the offset: row 0 is x, row 2 is z. Row 1, the height, is left alone.
        m->matrix.at(0, 3) = nx;
        m->matrix.at(2, 3) = nz;
    }
    // A group placed otherwise stays where it is.
    pull();
}

float DecorationHandle::nodeX() const {
    if (const CSGTranslation* t = translation()) return t->VX;
    if (const CSGTransformation* m = transformation()) return m->matrix.at(0, 3);
    return 0;
}

float DecorationHandle::nodeZ() const {
    if (const CSGTranslation* t = translation()) return t->VZ;
    if (const CSGTransformation* m = transformation()) return m->matrix.at(2, 3);
    return 0;
}

CSGNode* LightHandle::target() const {
    return &light_;
}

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

float LightHandle::nodeX() const {
    return light_.position[0];
}
float LightHandle::nodeZ() const {
    return light_.position[2];
}

void TransformHandle::pull() {
    // The decoration's handle is refreshed first because x, y and z are copied from it, not from
    // the transform.
    decoration_.pull();
    x = decoration_.x;
    y = decoration_.y;
    z = decoration_.z;
}

void TransformHandle::moveTo(float nx, float nz) {
    decoration_.moveTo(nx, nz);
    pull();
}

bool isTransformNode(const CSGNode& node) {
    return dynamic_cast<const CSGTranslation*>(&node) || dynamic_cast<const CSGRotation*>(&node) ||
           dynamic_cast<const CSGTransformation*>(&node) ||
           dynamic_cast<const CSGAnimRotation*>(&node) ||
           dynamic_cast<const CSGAnimZPrecession*>(&node);
}

bool isDecorationGroup(const CSGNode& node, const LevelReader& level) {
    // Compared by address; a null levelGroup equals no node, so every group would then count.
    return &node != static_cast<const CSGNode*>(level.levelGroup) &&
           dynamic_cast<const CSGGroup*>(&node) != nullptr;
}
