#pragma once

#include <vector>

#include "PlacedNode.h"

class CSGGroup;
class CSGLight;
class CSGTranslation;
class CSGTransformation;
class CSGRotation;
class CSGAnimRotation;
class CSGAnimZPrecession;
class LevelReader;
class Wall;

// A node of the level that is neither floor, wall nor item but that the
// editor shows, selects and moves like one: a decoration (a group beside the
// playing field, placed by its translation) or a light. The handle stands
// for the node in the selection and in the views; it is never part of the
// tree and never written. Its x, y, z follow the node (pull) and move it
// (moveTo).
class NodeHandle : public PlacedNode {
public:
    virtual CSGNode* target() const = 0;
    // x, y, z as the node has them now.
    virtual void pull() = 0;
    // The node at x, z on the field (its height stays).
    virtual void moveTo(float x, float z) = 0;
    // x and z as the node has them, without touching the handle.
    virtual float nodeX() const = 0;
    virtual float nodeZ() const = 0;

    void render(float) override {}
    void xmlWrite(FILE*) const override {}
    void xmlRead(const XmlElement&, CSGNodeFactory&) override {}
};

// A decoration: a group among the root's children (not the playing field)
// placed by its first translation, or, without one, by the translation part
// of its first general transformation (what lies in the matrix's last
// column, the rest of the matrix kept).
class DecorationHandle : public NodeHandle {
public:
    explicit DecorationHandle(CSGGroup& group) : group_(group) {}
    CSGNode* target() const override;
    CSGGroup& group() const { return group_; }
    void pull() override;
    void moveTo(float x, float z) override;
    float nodeX() const override;
    float nodeZ() const override;

    // The group's transforms, the first of each kind, or nullptr.
    CSGTranslation* translation() const;
    CSGTransformation* transformation() const;
    CSGRotation* rotation() const;
    CSGAnimRotation* spin() const;
    CSGAnimZPrecession* precession() const;
    // The walls the group holds, at any depth.
    std::vector<Wall*> walls() const;
    // Whether the decoration can be moved: it has a translation or a matrix.
    bool placeable() const;

private:
    CSGGroup& group_;
};

// A light, placed by its position's x and z (y is its height; a light
// whose w is 0 shines from that direction).
class LightHandle : public NodeHandle {
public:
    explicit LightHandle(CSGLight& light) : light_(light) {}
    CSGNode* target() const override;
    CSGLight& light() const { return light_; }
    void pull() override;
    void moveTo(float x, float z) override;
    float nodeX() const override;
    float nodeZ() const override;

private:
    CSGLight& light_;
};

// One transform of a decoration (a translation, rotation, matrix,
// animated rotation or precession), chosen on its own so the form edits its
// fields. It stands in the plan at its decoration's place and moves the
// decoration as the decoration's own handle would.
class TransformHandle : public NodeHandle {
public:
    TransformHandle(CSGNode& transform, DecorationHandle& decoration)
        : transform_(transform), decoration_(decoration) {}
    CSGNode* target() const override { return &transform_; }
    CSGNode& transform() const { return transform_; }
    DecorationHandle& decoration() const { return decoration_; }
    void pull() override;
    void moveTo(float x, float z) override;
    float nodeX() const override { return decoration_.nodeX(); }
    float nodeZ() const override { return decoration_.nodeZ(); }

private:
    CSGNode& transform_;
    DecorationHandle& decoration_;
};

// Whether `node` is one of the transforms a decoration holds.
bool isTransformNode(const CSGNode& node);

// Whether `node`, a child of `level`'s root group, is a decoration: a plain
// group, not the playing field.
bool isDecorationGroup(const CSGNode& node, const LevelReader& level);
