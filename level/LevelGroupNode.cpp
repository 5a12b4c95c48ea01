#include "LevelGroupNode.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "CICubeMapNode.h"
#include "CSGNodeFactory.h"
#include "Item.h"
#include "Matrix4.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "XmlElement.h"

bool LevelGroupNode::drawSkyBehind(CICubeMapNode* sky, const CSGGroup& root) {
    if (sky_) sky_->drawnBehind = false;
    sky_ = nullptr;
    if (!sky) return true;
    bool skyFirst = false;
    for (const auto& child : root.children) {
        if (child.get() == sky) skyFirst = true;
        if (child.get() == this) {
            if (!skyFirst) return false;
            sky_ = sky;
            sky->drawnBehind = true;
            return true;
        }
    }
    return false;
}

// An item whose ball is a few pixels wide on the screen is drawn with the
// ball of fewer faces: it looks the same and costs a fifth.
void LevelGroupNode::markSmallItems() {
    GLfloat mv[16], p[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool perspective = p[11] != 0;
    const float pixelsPerUnit = p[5] * viewport[3] / 2.0f;  // at eye distance 1
    for (auto& child : children) {
        auto* found = dynamic_cast<Item*>(child.get());
        if (!found) continue;
        Item& item = *found;
        const float cy = item.y + item.size;
        const float eyeZ = mv[2] * item.x + mv[6] * cy + mv[10] * item.z + mv[14];
        float radius = item.size * pixelsPerUnit;
        if (perspective) radius = eyeZ < 0 ? radius / -eyeZ : 1e9f;
        item.drawSmall = std::fabs(radius) < Item::kSmallBallRadius;
    }
}

namespace {
// The eye's position in the current model coordinates: the point the
// modelview matrix takes to the origin. False when the matrix cannot be
// inverted.
bool eyeInModelSpace(float eye[3]) {
    // The modelview's upper 3 x 3 part A (GL hands it over column-major),
    // with row and column 3 of the identity: its determinant is A's.
    Matrix4 a;
    glGetFloatv(GL_MODELVIEW_MATRIX, a.m);
    a.transpose();
    const float t[3] = {a.at(0, 3), a.at(1, 3), a.at(2, 3)};
    a.at(0, 3) = a.at(1, 3) = a.at(2, 3) = 0;
    const float det = a.determinant();
    if (!(std::fabs(det) > 1e-12f)) return false;
    // The eye solves A p = -t: Cramer's rule, column k of A replaced by -t.
    for (int k = 0; k < 3; ++k) {
        Matrix4 ak = a;
        for (int r = 0; r < 3; ++r) ak.at(r, k) = -t[r];
        eye[k] = ak.determinant() / det;
    }
    return true;
}
}  // namespace

void LevelGroupNode::render(float time) {
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) {
        // Picking: every child under its position as its name.
        CSGGroup::render(time);
        return;
    }
    const bool behind = sky_ && sky_->behindNow();
    glPushMatrix();
    if (saveLightState) glPushAttrib(GL_LIGHTING_BIT);
    // Drawing: the solid nodes in their order, each run of walls that
    // follow each other grouped by surface set-up and nearest first, a floor
    // after the run of walls that follows it (with the depth test on, what
    // the walls hide of it is then never textured), then the sky behind
    // them all, then the see-through items over everything.
    walls_.clear();
    const bool depthTested = glIsEnabled(GL_DEPTH_TEST);
    // While GL culls the back faces of a perspective view, the walls leave
    // out the faces turned from the eye before GL lights their corners.
    float cullEye[3];
    bool culls = false;
    if (glIsEnabled(GL_CULL_FACE)) {
        GLint face = 0, front = 0;
        GLfloat projection[16];
        glGetIntegerv(GL_CULL_FACE_MODE, &face);
        glGetIntegerv(GL_FRONT_FACE, &front);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        const bool perspective = projection[15] == 0 && projection[11] == -1;
        culls = face == GL_BACK && front == GL_CCW && perspective && eyeInModelSpace(cullEye);
    }
    CSGNode* heldFloor = nullptr;
    auto drawWalls = [&] {
        if (depthTested && walls_.size() > 1) {
            float eye[3];
            if (eyeInModelSpace(eye)) {
                auto distance = [&](const Wall* w) {
                    const float dx = w->x - eye[0], dz = w->z - eye[2];
                    return dx * dx + dz * dz;
                };
                std::stable_sort(walls_.begin(), walls_.end(), [&](const Wall* a, const Wall* b) {
                    return distance(a) < distance(b);
                });
            }
        }
        if (time == PLAN_VIEW_TIME) {
            // The plan draws the selected walls last, over everything.
            auto selected = std::stable_partition(walls_.begin(), walls_.end(),
                                                  [](const Wall* w) { return !w->isSelected; });
            selectedWalls_.insert(selectedWalls_.end(), selected, walls_.end());
            walls_.erase(selected, walls_.end());
        }
        std::stable_sort(walls_.begin(), walls_.end(),
                         [](const Wall* a, const Wall* b) { return a->surfaceBefore(*b); });
        for (size_t first = 0; first < walls_.size();) {
            size_t end = first + 1;
            while (end < walls_.size() && walls_[end]->sameSurface(*walls_[first])) ++end;
            Wall::renderBatch(walls_.data() + first, end - first, time, culls ? cullEye : nullptr);
            first = end;
        }
        walls_.clear();
        if (heldFloor) heldFloor->render(time);
        heldFloor = nullptr;
    };
    for (auto& child : children) {
        if (auto* wall = dynamic_cast<Wall*>(child.get())) {
            walls_.push_back(wall);
        } else if (!dynamic_cast<const Item*>(child.get())) {
            drawWalls();
            if (child->getType() == NODE_FLOOR && depthTested)
                heldFloor = child.get();
            else
                child->render(time);
        }
    }
    drawWalls();
    if (behind) sky_->drawBehind();
    markSmallItems();
    if (time == PLAN_VIEW_TIME) {
        // The plan shows every item as its square in its type's colour; the
        // selected walls and items come last, over whatever lies in the
        // same place.
        std::vector<const Item*> items, selectedItems;
        for (auto& child : children)
            if (const auto* item = dynamic_cast<const Item*>(child.get()))
                (item->isSelected ? selectedItems : items).push_back(item);
        Item::renderPlan(items.data(), items.size());
        glPushAttrib(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_ALWAYS);
        Wall::renderBatch(selectedWalls_.data(), selectedWalls_.size(), time);
        Item::renderPlan(selectedItems.data(), selectedItems.size());
        glPopAttrib();
        selectedWalls_.clear();
    } else {
        // Every item's sign, then every ball with one sphere-map set-up: the
        // set-up costs more than a ball.
        bool anyItem = false;
        for (auto& child : children) {
            const auto* item = dynamic_cast<const Item*>(child.get());
            if (!item) continue;
            if (!anyItem) Item::beginSigns();
            item->renderSign(time);
            anyItem = true;
        }
        if (anyItem) Item::endSigns();
        if (anyItem) {
            Item::beginBalls();
            for (auto& child : children)
                if (const auto* item = dynamic_cast<const Item*>(child.get())) item->renderBall();
            Item::endBalls();
        }
    }
    if (saveLightState) glPopAttrib();
    glPopMatrix();
}
