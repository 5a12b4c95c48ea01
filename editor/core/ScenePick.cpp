/*
 * Draws the level for picking with each child's position as its GL selection name, so that the
 * names of a hit form a path down the tree. In the plan, groups other than the playing field go
 * through renderDecorationInPlan().
 */
#include "ScenePick.h"

#include <GL/gl.h>

#include "CICubeMapNode.h"
#include "CSGGroup.h"
#include "CSGTransforms.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"

std::vector<int> pickScene(LevelReader& level, int x, int y, float time) {
    return pickNearest(x, y, [&] {
        // The root's children as the root draws them, the sky box (which
        // surrounds everything) left out.
        glPushMatrix();
        GLuint name = 0;
        for (const auto& child : level.rootGroup.children) {
            // Counted before the sky box is skipped, so names stay equal to positions: with the
            // sky box at 0, the next child is still 1.
            const GLuint position = name++;
            if (dynamic_cast<const CICubeMapNode*>(child.get())) continue;
            glPushName(position);
            auto* group = dynamic_cast<CSGGroup*>(child.get());
            if (time == PLAN_VIEW_TIME && group && child.get() != level.levelGroup)
                renderDecorationInPlan(*group);
            else
                child->render(time);
            glPopName();
        }
        glPopMatrix();
    });
}

void renderDecorationInPlan(CSGGroup& group) {
    // One push for the whole group: what a child leaves in the matrix carries on to the children
    // after it and ends with the pop.
    glPushMatrix();
    GLuint name = 0;
    for (const auto& child : group.children) {
        glPushName(name++);
        const bool animation = dynamic_cast<CSGAnimRotation*>(child.get()) ||
                               dynamic_cast<CSGAnimZPrecession*>(child.get());
        child->render(animation ? 0.0f : PLAN_VIEW_TIME);
        glPopName();
    }
    glPopMatrix();
}
