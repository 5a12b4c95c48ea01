#pragma once

#include <string>

#include "CSGNode.h"
#include "Matrix4.h"

// The transform nodes: each changes the current model-view matrix for the
// siblings drawn after it inside its group and draws nothing itself.

class CSGTranslation : public CSGNode {
public:
    float VX = 0, VY = 0, VZ = 0;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};

class CSGRotation : public CSGNode {
public:
    float AxisX = 0, AxisY = 0, AxisZ = 0, AngleDeg = 0;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};

// A general matrix; without a Matrix child labelled "M" it stays the identity.
class CSGTransformation : public CSGNode {
public:
    Matrix4 matrix;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};

// Rotation by t * AngularSpeedDPS + StartAngleDeg about the axis.
class CSGAnimRotation : public CSGNode {
public:
    float AxisX = 0, AxisY = 0, AxisZ = 0, AngularSpeedDPS = 0, StartAngleDeg = 0;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};

// Tilts by DeclinationDeg about an axis in the x-y plane that turns about z,
// so the local z axis sweeps a cone around the parent's z axis.
class CSGAnimZPrecession : public CSGNode {
public:
    float DeclinationDeg = 30, AngularSpeedDPS = 10, StartAngleDeg = 0;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};

// The Matrix element: a label and the sixteen entries a00..a33.
// Reads the matrix of `element` when its label is `label`; another label
// leaves the matrix as it is, with a notice in factory.messages.
void xmlMatrixRead(const XmlElement& element, const std::string& label, Matrix4& matrix,
                   CSGNodeFactory& factory);
void xmlMatrixWrite(FILE* out, const std::string& label, const Matrix4& matrix);
