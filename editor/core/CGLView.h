#pragma once

#include <GL/gl.h>

#include <optional>
#include <string>
#include <vector>

#include "EditorHost.h"
#include "Notifier.h"
#include "PaneInput.h"

class CLevelMapDoc;
class CSGNode;
class PlacedNode;

// What the two OpenGL panes of the editor share: the size of the pane and
// its aspect, the wheel zoom, picking the node under a point, the Delete
// command. A pane takes its input as plain events from whatever window
// holds it and draws into the GL context the host makes current for it. It
// watches the document so that no gesture outlives its node.
class CGLView {
public:
    CGLView(CLevelMapDoc& doc, EditorPane pane, float initialZoom);
    virtual ~CGLView();
    CGLView(const CGLView&) = delete;
    CGLView& operator=(const CGLView&) = delete;

    // --- Events of the pane's window (x, y in pixels from the top left) ---
    virtual void onSize(int cx, int cy);
    // Positive delta: the wheel turned forward (zoom in).
    void onMouseWheel(int delta);
    virtual void onLeftDown(int x, int y, unsigned modifiers) = 0;
    virtual void onLeftUp(int x, int y) = 0;
    virtual void onMiddleDown(int x, int y) { (void)x, (void)y; }
    virtual void onMiddleUp(int x, int y) { (void)x, (void)y; }
    virtual void onMouseMove(int x, int y) = 0;
    // A key pressed while the pane has the focus; false when the pane does
    // not use it.
    virtual bool onKey(int key, unsigned modifiers) { return (void)key, (void)modifiers, false; }
    // The pointer left the pane.
    virtual void onLeave() {}
    // True when the window should now show popupMenu() at (x, y).
    virtual bool onRightDown(int x, int y) { return (void)x, (void)y, false; }
    // Draws a frame and has the host show it.
    virtual void draw() = 0;

    virtual PaneCursor cursor() const { return PaneCursor::Arrow; }
    const std::vector<PopupItem>& popupMenu() const { return popupMenu_; }

    // Runs a menu command; false when this pane does not handle `id`.
    virtual bool onCommand(int id);
    // How the menu shows `id`; nothing when this pane does not handle it.
    virtual std::optional<CommandState> commandState(int id) const;

    // --- Operations ---------------------------------------------------------
    // The fixed GL state at the start of every frame.
    virtual void SetupRenderState();
    // Picks the node under (x, y) drawn at `time` and selects it alone; true
    // when it was selected already (the selection then stays as it is). A
    // newly selected node shows its path in the status bar ("Path of picked
    // object = 0 -> 2 -> "); nothing hit clears the selection and leaves the
    // status bar alone.
    virtual bool SelectAt(int x, int y, float time);
    // The floor, wall, item or start marker under (x, y) drawn at `time`, or
    // nullptr; `path` gets the status text naming it.
    // A shape of a decoration picks the decoration, or with `shapes` the
    // shape itself (a wall of the decoration's group).
    PlacedNode* pickNode(int x, int y, float time, std::string* path = nullptr,
                         bool shapes = false);

    float zoom() const { return zoom_; }
    void setZoom(float zoom) { zoom_ = zoom; }
    float aspect() const { return aspect_; }
    int viewWidth() const { return width_; }
    int viewHeight() const { return height_; }

    // --- What the document says ----------------------------------------------
    // A gesture in progress ends as if its button were released.
    virtual void endGestures() {}
    // `node` leaves the tree: nothing may keep working on it.
    virtual void nodeRemoved(const CSGNode* node) { (void)node; }
    // The tree goes: every gesture is dropped.
    virtual void levelWillBeReplaced() {}
    // Another tree is in place.
    virtual void levelReplaced() {}

protected:
    // Makes the pane's context current; says "GlMakeCurrent Error" when
    // that fails (the caller carries on or stops as it needs).
    bool makeCurrent();
    // Loads the pane's projection and model-view for a frame.
    virtual void applyCamera() = 0;
    // Viewport and camera of a frame, remembered for picks and unprojection.
    void beginFrame();
    // The viewport and matrices of the last frame (those of the camera now
    // when nothing was drawn yet) loaded again.
    void loadLastFrame();
    void setStatus(const std::string& text) { host_.setStatusText(text); }

    CLevelMapDoc& doc_;
    EditorHost& host_;
    const EditorPane pane_;
    std::vector<PopupItem> popupMenu_;
    float zoom_;
    float aspect_ = 1;
    int width_ = 1, height_ = 1;
    // The last frame's matrices, column-major.
    GLdouble projection_[16] = {};
    GLdouble modelview_[16] = {};
    bool drawn_ = false;

private:
    Notifier<>::Subscription endGestures_, willReplace_, replaced_;
    Notifier<const CSGNode*>::Subscription removed_;
};
