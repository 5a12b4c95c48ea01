#include "ScenePick.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <utility>

#include "CICubeMapNode.h"
#include "CSGGroup.h"
#include "CSGTransforms.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"

std::vector<int> pickScene(LevelReader& level, int x, int y, float time) {
    constexpr GLsizei kBufferSize = 16384;
    std::vector<GLuint> buffer(kBufferSize);
    glSelectBuffer(kBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble projection[16];
    glMatrixMode(GL_PROJECTION);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, 4, 4, viewport);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);

    // The root's children as the root draws them, the sky box (which
    // surrounds everything) left out.
    glPushMatrix();
    GLuint name = 0;
    for (const auto& child : level.rootGroup.children) {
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

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    const GLint hits = glRenderMode(GL_RENDER);
    if (hits <= 0) return {-1};
    std::vector<std::pair<double, std::vector<int>>> records;
    size_t i = 0;
    const size_t size = buffer.size();
    for (GLint h = 0; h < hits && i + 3 <= size; ++h) {
        const GLuint count = buffer[i];
        const double depth = buffer[i + 1] / 4294967295.0;
        i += 3;
        if (count > size - i) break;
        records.emplace_back(depth, std::vector<int>(buffer.begin() + long(i),
                                                     buffer.begin() + long(i + count)));
        i += count;
    }
    if (records.empty()) return {-1};
    return std::min_element(records.begin(), records.end())->second;
}

void renderDecorationInPlan(CSGGroup& group) {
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
