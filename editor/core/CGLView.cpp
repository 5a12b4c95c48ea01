/*
 * Carries the part of a view that does not depend on its camera: pane size, wheel zoom, the Delete
 * command, and turning a pixel into a node of the level. A frame stores the matrices it was drawn
 * with, and picking loads those again, so a click is judged against the picture on screen even if
 * zoom or pan has changed since. The document's notices are passed on to virtual handlers, which a
 * derived view overrides to end or drop its gestures.
 */
#include "CGLView.h"

#include <cstdio>

#include "CLevelMapDoc.h"
#include "CSGGroup.h"
#include "GameFrame.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlacedNode.h"
#include "ScenePick.h"
#include "Wall.h"

CGLView::CGLView(CLevelMapDoc& doc, EditorPane pane, float initialZoom)
    : doc_(doc), host_(doc.host()), pane_(pane), zoom_(initialZoom) {
    // Each callback captures this and calls a virtual method, so the derived view's override runs.
    endGestures_ = doc_.gesturesMustEnd.subscribe([this] { endGestures(); });
    willReplace_ = doc_.levelWillBeReplaced.subscribe([this] { levelWillBeReplaced(); });
    replaced_ = doc_.levelWasReplaced.subscribe([this] { levelReplaced(); });
    removed_ = doc_.nodeWillBeRemoved.subscribe([this](const CSGNode* node) { nodeRemoved(node); });
}

CGLView::~CGLView() = default;

bool CGLView::makeCurrent() {
    if (host_.makeCurrent(pane_)) return true;
    host_.showMessage("GlMakeCurrent Error");
    return false;
}

void CGLView::onSize(int cx, int cy) {
    // On failure the old size and aspect stay, since the GL calls below would reach the wrong
    // context.
    if (!makeCurrent()) return;
    width_ = cx;
    height_ = cy;
    // A pane shrunk to no height keeps its last aspect; it draws nothing.
    if (cy > 0) aspect_ = float(cx) / float(cy);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, cx, cy);
    glMatrixMode(GL_MODELVIEW);
}

void CGLView::onMouseWheel(int delta) {
    // The limit is tested before the step, so zoom can pass it once: 1.49 becomes about 1.79, and
    // 0.031 becomes about 0.026.
    if (delta > 0 && zoom_ < 1.5f) zoom_ *= 1.2f;
    if (delta < 0 && zoom_ > 0.03f) zoom_ *= 0.8333333f;
    host_.invalidate(pane_);
}

bool CGLView::onCommand(int id) {
    if (id != view_command::kDelete) return false;
    doc_.deleteSelection();
    return true;
}

std::optional<CommandState> CGLView::commandState(int id) const {
    // Delete is reported in the default state whether or not anything is selected.
    if (id == view_command::kDelete) return CommandState{};
    return std::nullopt;
}

void CGLView::SetupRenderState() {
    setLitRenderState();
}

void CGLView::beginFrame() {
    glViewport(0, 0, width_, height_);
    applyCamera();
    // Read back from GL, so any camera that applyCamera() loads is kept exactly.
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_);
    drawn_ = true;
}

void CGLView::loadLastFrame() {
    if (!drawn_) {
        beginFrame();
        return;
    }
    glViewport(0, 0, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection_);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview_);
}

PlacedNode* CGLView::pickNode(int x, int y, float time, std::string* pathText, bool shapes) {
    makeCurrent();
    if (!doc_.level || !doc_.level->levelGroup) return nullptr;
    loadLastFrame();
    // Picked as filled polygons: the plan view draws outlines, and outlines
    // would be hit only on their edges, not inside a wall.
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const std::vector<int> path = pickScene(*doc_.level, x, y, time);
    glPopAttrib();
    // A usable path needs at least three entries: path[1] picks the branch under the root and the
    // rest lead down inside it.
    if (path.empty() || path[0] == -1 || path.size() < 3) return nullptr;
    char entry[32];
    std::string text = "Path of picked object = ";
    auto append = [&](int value) {
        std::snprintf(entry, sizeof entry, "%i -> ", value);
        text += entry;
    };
    CSGNode* branch = doc_.level->rootGroup.getChild(unsigned(path[1]));
    // A shape of a decoration selects the decoration, or the shape itself.
    if (branch && branch != doc_.level->levelGroup) {
        PlacedNode* picked = doc_.handleFor(branch);
        if (shapes) {
            CSGNode* node = branch;
            // A step through something that is not a group makes node null, and the decoration's
            // handle stays the result.
            for (size_t i = 2; i < path.size() && node; ++i) {
                auto* group = dynamic_cast<CSGGroup*>(node);
                node = group ? group->getChild(unsigned(path[i])) : nullptr;
            }
            if (auto* wall = dynamic_cast<Wall*>(node)) picked = wall;
        }
        if (picked && pathText) {
            for (size_t i = 0; i < path.size(); ++i) append(path[i]);
            *pathText = text;
        }
        return picked;
    }
    // On the playing field: the path from it, as the field's own pick gives it.
    append(path[0]);
    CSGGroup* group = doc_.level->levelGroup;
    // Stops before the last entry, which names the target itself. With the path 0, 2, 5, 1 the
    // loop enters child 5 and the target is its child 1; the text reads "0 -> 5 -> 1 -> ", without
    // the branch index 2.
    for (size_t i = 2; i + 1 < path.size() && group; ++i) {
        append(path[i]);
        group = dynamic_cast<CSGGroup*>(group->getChild(unsigned(path[i])));
    }
    // Only placed nodes (floor, walls, items, the start marker) are picked.
    auto* target =
        group ? dynamic_cast<PlacedNode*>(group->getChild(unsigned(path.back()))) : nullptr;
    append(path.back());
    if (target && pathText) *pathText = text;
    return target;
}

bool CGLView::SelectAt(int x, int y, float time) {
    std::string path;
    PlacedNode* target = pickNode(x, y, time, &path);
    if (!target) {
        doc_.clearSelection();
        return false;
    }
    // Leaving here keeps a multiple selection whole, because select() below would replace it.
    if (target->isSelected) return true;
    doc_.select(target);
    setStatus(path);
    return false;
}
