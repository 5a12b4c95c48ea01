/*
 * Provides nodes that multiply GL's current matrix and draw nothing themselves. None of them saves
 * or restores the matrix, so each acts on the siblings drawn after it, and the enclosing group
 * ends the effect. The animated ones derive their angle from the time passed to render and keep no
 * state between frames. Fields are read through a reader that takes a limit for each value.
 */
#include "CSGTransforms.h"

#include <GL/gl.h>

#include <cmath>

#include "CSGNodeFactory.h"
#include "ValueLimits.h"
#include "XmlElement.h"

namespace {
// The axis a rotation turns about.
void readAxis(BoundedReader& a, float& x, float& y, float& z) {
    x = a.real("AxisX", limits::kAnyNumber);
    y = a.real("AxisY", limits::kAnyNumber);
    z = a.real("AxisZ", limits::kAnyNumber);
}
}  // namespace

void CSGTranslation::render(float) {
    glTranslatef(VX, VY, VZ);
}

void CSGTranslation::xmlWrite(FILE* out) const {
    // Six decimals are kept, so a value may come back slightly rounded after saving and loading.
    fprintf(out, "<CSGTranslation\n  VX = \"%f\" VY = \"%f\" VZ = \"%f\" \n/>\n", VX, VY, VZ);
}

void CSGTranslation::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    BoundedReader a(e, factory);
    VX = a.real("VX", limits::kPosition);
    VY = a.real("VY", limits::kPosition);
    VZ = a.real("VZ", limits::kPosition);
}

void CSGRotation::render(float) {
    // GL normalises the axis, so its components need not form a unit vector.
    glRotatef(AngleDeg, AxisX, AxisY, AxisZ);
}

void CSGRotation::xmlWrite(FILE* out) const {
    fprintf(out,
            "<CSGRotation\n  AxisX = \"%f\" AxisY = \"%f\" AxisZ = \"%f\" AngleDeg= \"%f\"\n/>\n",
            AxisX, AxisY, AxisZ, AngleDeg);
}

void CSGRotation::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    BoundedReader a(e, factory);
    readAxis(a, AxisX, AxisY, AxisZ);
    AngleDeg = a.real("AngleDeg", limits::kAngle);
}

void CSGTransformation::render(float) {
    // A copy is transposed because GL expects column-major order: the x translation moves from
    // element 3 to element 12. Transposing the field itself would flip it on every frame.
    Matrix4 gl = matrix;  // the stored matrix stays row-major
    gl.transpose();
    glMultMatrixf(gl.m);
}

void CSGTransformation::xmlWrite(FILE* out) const {
    fprintf(out, "<CSGTransformation>\n");
    xmlMatrixWrite(out, "M", matrix);
    fprintf(out, "</CSGTransformation>\n");
}

void CSGTransformation::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    // Other child elements are ignored, and with several matching matrices the last one read wins.
    for (const XmlElement& child : e.children)
        if (child.name == "Matrix") xmlMatrixRead(child, "M", matrix, factory);
}

void CSGAnimRotation::render(float t) {
    // The angle is linear in time: a speed of 90 and a start of 30 give 210 degrees at t = 2.
    glRotatef(t * AngularSpeedDPS + StartAngleDeg, AxisX, AxisY, AxisZ);
}

void CSGAnimRotation::xmlWrite(FILE* out) const {
    fprintf(out,
            "<CSGAnimRotation\n  AxisX = \"%f\" AxisY = \"%f\" AxisZ = \"%f\" AngularSpeedDPS = "
            "\"%f\" StartAngleDeg= \"%f\"\n/>\n",
            AxisX, AxisY, AxisZ, AngularSpeedDPS, StartAngleDeg);
}

void CSGAnimRotation::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    BoundedReader a(e, factory);
    readAxis(a, AxisX, AxisY, AxisZ);
    AngularSpeedDPS = a.real("AngularSpeedDPS", limits::kAngularSpeed);
    StartAngleDeg = a.real("StartAngleDeg", limits::kAngle);
}

void CSGAnimZPrecession::render(float t) {
    // Converts degrees to radians for cos and sin, while glRotated below takes its angle in
    // degrees.
    float phi = (t * AngularSpeedDPS + StartAngleDeg) * 0.017453292f;
    // The axis lies in the xy plane and turns with phi, so the local z axis keeps a constant tilt
    // while circling the old one. At phi = 0 it leans towards -y, a quarter turn later towards +x.
    glRotated(DeclinationDeg, std::cos(phi), std::sin(phi), 0.0);
}

void CSGAnimZPrecession::xmlWrite(FILE* out) const {
    fprintf(out,
            "<CSGAnimZPrecession\n  DeclinationDeg = \"%f\" AngularSpeedDPS = \"%f\" "
            "StartAngleDeg= \"%f\"\n/>\n",
            DeclinationDeg, AngularSpeedDPS, StartAngleDeg);
}

void CSGAnimZPrecession::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    BoundedReader a(e, factory);
    DeclinationDeg = a.real("DeclinationDeg", limits::kAngle);
    AngularSpeedDPS = a.real("AngularSpeedDPS", limits::kAngularSpeed);
    StartAngleDeg = a.real("StartAngleDeg", limits::kAngle);
}

void xmlMatrixRead(const XmlElement& e, const std::string& label, Matrix4& matrix,
                   CSGNodeFactory& factory) {
    const std::string_view found = e.attribute("Label");
    // A wrong label is reported and the matrix keeps its previous values, since none has been read
    // yet.
    if (found != label) {
        factory.messages.push_back({XmlDiagnostic::Notice, e.line,
                                    "Error in xmlMatrixRead, expected label '" + label +
                                        "', but found '" + std::string(found) + "'"});
        return;
    }
    // The final zero ends the string; the two digits are row and column, so "a12" is row 1, column
    // 2.
    char key[4] = {'a', '0', '0', 0};
    BoundedReader a(e, factory);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            key[1] = char('0' + r);
            key[2] = char('0' + c);
            matrix.at(r, c) = a.real(key, limits::kAnyNumber);
        }
}

// Writes one line per row under the same keys that xmlMatrixRead builds; the label must equal the
// one passed there.
void xmlMatrixWrite(FILE* out, const std::string& label, const Matrix4& matrix) {
    fprintf(out, "<Matrix Label=\"%s\"\n", label.c_str());
    for (int r = 0; r < 4; ++r)
        fprintf(out, "a%i0=\"%lf\" a%i1=\"%lf\" a%i2=\"%lf \" a%i3=\"%lf\" \n", r,
                double(matrix.at(r, 0)), r, double(matrix.at(r, 1)), r, double(matrix.at(r, 2)), r,
                double(matrix.at(r, 3)));
    fprintf(out, "/>\n");
}
