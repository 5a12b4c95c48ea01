#include "Arrange.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"

namespace arrange {

namespace {
// The negative of v with +0 for 0 (a level file then shows "0.000000", never
// "-0.000000").
float negated(float v) {
    return 0.0f - v;
}

// A rotation by `angle` about `axis` mirrored across the plane whose normal
// is x (`inX`) or z: the same rotation about the mirrored axis the other
// way, or, when that axis points against the old one, about the axis turned
// back the same way (a turn about x mirrored in x stays as it was).
void mirrorRotation(float& ax, float& ay, float& az, bool inX, float* angles[], int angleCount) {
    float mx = inX ? negated(ax) : ax, my = ay, mz = inX ? az : negated(az);
    const double along = double(mx) * ax + double(my) * ay + double(mz) * az;
    if (along < 0) {
        // R(m, -a) = R(-m, a).
        mx = negated(mx), my = negated(my), mz = negated(mz);
    } else {
        for (int i = 0; i < angleCount; ++i) *angles[i] = negated(*angles[i]);
    }
    ax = mx, ay = my, az = mz;
}
}  // namespace

std::optional<RepeatStep> readRepeatStep(const std::string& count, const std::string& dx,
                                         const std::string& dz, const std::string& angle, bool ring,
                                         std::string* why) {
    auto number = [](const std::string& text, double& out) {
        const char* start = text.c_str();
        char* end = nullptr;
        out = std::strtod(start, &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        return end != start && end && *end == '\0' && std::isfinite(out);
    };
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return std::nullopt;
    };
    RepeatStep step;
    step.ring = ring;
    double n = 0;
    if (!number(count, n) || n != std::floor(n) || n < 1 || n > kMaxRepeatCount)
        return fail("The count is a whole number from 1 to " + std::to_string(kMaxRepeatCount) +
                    ".");
    step.count = int(n);
    const struct {
        const std::string& text;
        double& value;
        const char* what;
        double limit;
    } fields[] = {{dx, step.dx, "The step along x", limits::kPosition.high},
                  {dz, step.dz, "The step along z", limits::kPosition.high},
                  {angle, step.angle, "The angle", limits::kAngle.high}};
    for (const auto& f : fields)
        if (!number(f.text, f.value) || std::fabs(f.value) > f.limit)
            return fail(std::string(f.what) + " is a number from " + std::to_string(int(-f.limit)) +
                        " to " + std::to_string(int(f.limit)) + ".");
    return step;
}

std::vector<float> fieldsOf(const CSGNode& node) {
    if (auto* w = dynamic_cast<const Wall*>(&node))
        return {w->x, w->y, w->z, w->orientationAngle, w->width, w->depth};
    if (auto* m = dynamic_cast<const SnakeStartMarker*>(&node))
        return {m->x, m->y, m->z, m->heading};
    if (auto* p = dynamic_cast<const PlacedNode*>(&node)) return {p->x, p->y, p->z};
    if (auto* t = dynamic_cast<const CSGTranslation*>(&node)) return {t->VX, t->VY, t->VZ};
    if (auto* r = dynamic_cast<const CSGRotation*>(&node))
        return {r->AxisX, r->AxisY, r->AxisZ, r->AngleDeg};
    if (auto* r = dynamic_cast<const CSGAnimRotation*>(&node))
        return {r->AxisX, r->AxisY, r->AxisZ, r->AngularSpeedDPS, r->StartAngleDeg};
    if (auto* p = dynamic_cast<const CSGAnimZPrecession*>(&node))
        return {p->DeclinationDeg, p->AngularSpeedDPS, p->StartAngleDeg};
    if (auto* m = dynamic_cast<const CSGTransformation*>(&node))
        return std::vector<float>(m->matrix.m, m->matrix.m + 16);
    if (auto* l = dynamic_cast<const CSGLight*>(&node))
        return std::vector<float>(l->position, l->position + 4);
    return {};
}

void setFields(CSGNode& node, const std::vector<float>& v) {
    if (v.size() != fieldsOf(node).size()) return;
    if (auto* w = dynamic_cast<Wall*>(&node)) {
        w->x = v[0], w->y = v[1], w->z = v[2], w->orientationAngle = v[3];
        w->width = v[4], w->depth = v[5];
    } else if (auto* m = dynamic_cast<SnakeStartMarker*>(&node)) {
        m->x = v[0], m->y = v[1], m->z = v[2], m->heading = v[3];
    } else if (auto* p = dynamic_cast<PlacedNode*>(&node)) {
        p->x = v[0], p->y = v[1], p->z = v[2];
    } else if (auto* t = dynamic_cast<CSGTranslation*>(&node)) {
        t->VX = v[0], t->VY = v[1], t->VZ = v[2];
    } else if (auto* r = dynamic_cast<CSGRotation*>(&node)) {
        r->AxisX = v[0], r->AxisY = v[1], r->AxisZ = v[2], r->AngleDeg = v[3];
    } else if (auto* a = dynamic_cast<CSGAnimRotation*>(&node)) {
        a->AxisX = v[0], a->AxisY = v[1], a->AxisZ = v[2];
        a->AngularSpeedDPS = v[3], a->StartAngleDeg = v[4];
    } else if (auto* p = dynamic_cast<CSGAnimZPrecession*>(&node)) {
        p->DeclinationDeg = v[0], p->AngularSpeedDPS = v[1], p->StartAngleDeg = v[2];
    } else if (auto* m = dynamic_cast<CSGTransformation*>(&node)) {
        for (int i = 0; i < 16; ++i) m->matrix.m[i] = v[size_t(i)];
    } else if (auto* l = dynamic_cast<CSGLight*>(&node)) {
        for (int i = 0; i < 4; ++i) l->position[i] = v[size_t(i)];
    }
}

double reducedDegrees(double degrees) {
    return degrees - 360.0 * std::trunc(degrees / 360.0);
}

void mirrorDecoration(CSGGroup& group, bool inX) {
    forEachNode(group, [&](CSGNode& node) {
        if (auto* w = dynamic_cast<Wall*>(&node)) {
            // A box mirrored is the box turned the other way.
            (inX ? w->x : w->z) = negated(inX ? w->x : w->z);
            w->orientationAngle = negated(w->orientationAngle);
        } else if (auto* p = dynamic_cast<PlacedNode*>(&node)) {
            (inX ? p->x : p->z) = negated(inX ? p->x : p->z);
        } else if (auto* t = dynamic_cast<CSGTranslation*>(&node)) {
            (inX ? t->VX : t->VZ) = negated(inX ? t->VX : t->VZ);
        } else if (auto* r = dynamic_cast<CSGRotation*>(&node)) {
            float* angles[] = {&r->AngleDeg};
            mirrorRotation(r->AxisX, r->AxisY, r->AxisZ, inX, angles, 1);
        } else if (auto* a = dynamic_cast<CSGAnimRotation*>(&node)) {
            float* angles[] = {&a->AngularSpeedDPS, &a->StartAngleDeg};
            mirrorRotation(a->AxisX, a->AxisY, a->AxisZ, inX, angles, 2);
        } else if (auto* p = dynamic_cast<CSGAnimZPrecession*>(&node)) {
            // The tilt's axis (cos phi, sin phi, 0) mirrored: phi goes to -phi
            // across x, to phi + 180 across z; the tilt stays.
            if (inX) {
                p->AngularSpeedDPS = negated(p->AngularSpeedDPS);
                p->StartAngleDeg = negated(p->StartAngleDeg);
            } else {
                p->StartAngleDeg = float(reducedDegrees(double(p->StartAngleDeg) + 180.0));
            }
        } else if (auto* m = dynamic_cast<CSGTransformation*>(&node)) {
            // M A M with M the mirror: an entry changes sign when exactly one
            // of its row and column is the mirrored axis.
            const int axis = inX ? 0 : 2;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    if ((r == axis) != (c == axis))
                        m->matrix.at(r, c) = negated(m->matrix.at(r, c));
        } else if (auto* l = dynamic_cast<CSGLight*>(&node)) {
            l->position[inX ? 0 : 2] = negated(l->position[inX ? 0 : 2]);
        }
        return NodeWalk::Continue;
    });
}

void turnDecoration(CSGGroup& group, double degrees) {
    const double turn = reducedDegrees(degrees);
    if (turn == 0) return;
    auto& children = group.children;
    for (size_t i = 0; i < children.size(); ++i) {
        if (dynamic_cast<CSGTranslation*>(children[i].get())) {
            auto rotation = std::make_unique<CSGRotation>();
            rotation->AxisY = 1;
            rotation->AngleDeg = float(turn);
            children.insert(children.begin() + long(i) + 1, std::move(rotation));
            return;
        }
        if (auto* m = dynamic_cast<CSGTransformation*>(children[i].get())) {
            // The matrix's turning part taken on by a turn about y, the way
            // a rotation node turns: (x, z) to (x cos + z sin, -x sin + z cos).
            const double a = turn * 3.14159265358979323846 / 180.0;
            const double c = std::cos(a), s = std::sin(a);
            for (int col = 0; col < 3; ++col) {
                const double x = m->matrix.at(0, col), z = m->matrix.at(2, col);
                m->matrix.at(0, col) = float(c * x + s * z);
                m->matrix.at(2, col) = float(-s * x + c * z);
            }
            return;
        }
    }
}

}  // namespace arrange
