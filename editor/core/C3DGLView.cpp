#include "C3DGLView.h"

#include <GL/glu.h>

#include <algorithm>

#include "BindNodeTextures.h"
#include "CSGGroup.h"
#include "ImageLibrary.h"
#include "LevelFloor.h"

C3DGLView::C3DGLView(CLevelMapDoc& doc) : CGLView(doc, EditorPane::Preview, 1.0f) {
    popupMenu_.push_back({view_command::kToggleAnimation, "&Toggle Animation"});
    trackball_.transposedMatrix(rotation_);
}

C3DGLView::~C3DGLView() { releaseGL(); }

void C3DGLView::initialUpdate() {
    trackball_.setSize(width_, height_);
    trackball_.reset();
    trackball_.transposedMatrix(rotation_);
}

void C3DGLView::levelReplaced() { initialUpdate(); }

void C3DGLView::onSize(int cx, int cy) {
    CGLView::onSize(cx, cy);
    trackball_.setSize(cx, cy);
}

// --- Input -------------------------------------------------------------------

void C3DGLView::onLeftDown(int x, int y, unsigned modifiers) {
    if (!rotating_ && (modifiers & kShiftHeld)) {
        trackball_.startDrag(x, y);
        host_.captureMouse(pane_, true);
        rotating_ = true;
        return;
    }
    // The preview selects but never drags.
    SelectAt(x, y, doc_.animTime);
    host_.updateAllViews();
}

void C3DGLView::onMouseMove(int x, int y) {
    if (!rotating_) return;
    trackball_.dragTo(x, y);
    trackball_.transposedMatrix(rotation_);
    host_.invalidate(pane_);
}

void C3DGLView::onLeftUp(int x, int y) {
    (void)x, (void)y;
    if (!rotating_) return;
    host_.captureMouse(pane_, false);
    rotating_ = false;
}

bool C3DGLView::onRightDown(int x, int y) {
    (void)x, (void)y;
    return true;
}

bool C3DGLView::onCommand(int id) {
    if (id == view_command::kToggleAnimation) {
        toggleAnimation();
        return true;
    }
    return CGLView::onCommand(id);
}

std::optional<CommandState> C3DGLView::commandState(int id) const {
    if (id == view_command::kToggleAnimation) return CommandState{};
    return CGLView::commandState(id);
}

// --- Drawing -----------------------------------------------------------------

void C3DGLView::SetupRenderState() {
    CGLView::SetupRenderState();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Defaults, restated for a context the plan view has drawn in before
    // (one context serving both panes, as offscreen).
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
}

void C3DGLView::applyCamera() {
    const LevelFloor* floor = doc_.level ? doc_.level->floor : nullptr;
    const double c = floor ? std::max(floor->Width, floor->Heigth) : 20;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, aspect_, 0.5, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, c, c, 0, 0, 0, 0, 1, 0);
    glScalef(zoom_, zoom_, zoom_);
    glMultMatrixf(rotation_);
}

void C3DGLView::draw() {
    makeCurrent();
    if (width_ <= 0 || height_ <= 0) return;
    if (doc_.textures.texturesDirty) SyncTextures();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupRenderState();
    beginFrame();
    if (doc_.level) doc_.level->rootGroup.render(doc_.animTime);
    glFlush();
    host_.swapBuffers(pane_);
}

// --- The document's GL objects -------------------------------------------------

void C3DGLView::deleteSlotTexture(int slot) {
    GLuint& name = doc_.textures.textureIds[slot];
    if (!sharesSlot0_[size_t(slot)] && name != 0 && glIsTexture(name)) glDeleteTextures(1, &name);
    // A name kept after its texture went could be given to another slot's
    // texture later, and deleting it again would take that one.
    name = 0;
    sharesSlot0_[size_t(slot)] = false;
    if (slot == 0 && sphereSharesSlot0_) {
        doc_.itemSphereTexture = 0;
        sphereSharesSlot0_ = false;
    }
}

bool C3DGLView::LoadTextureFile(GLuint& target, const std::string& fileName) {
    const GLuint made = loadTexture(doc_.folders.inLevel(fileName), TextureSampling::Mipmapped);
    if (made != 0) {
        target = made;
        return true;
    }
    GLuint& slot0 = doc_.textures.textureIds[0];
    if (!glIsTexture(slot0)) {
        slot0 = loadTexture(doc_.folders.inLevel(DocumentTextures::kFallbackName),
                            TextureSampling::Mipmapped);
        sharesSlot0_[0] = false;
    }
    target = slot0;
    return &target == &slot0 && slot0 != 0;
}

void C3DGLView::SyncTextures() {
    DocumentTextures& t = doc_.textures;
    auto valid = [&t](int slot) { return slot >= 0 && slot < DocumentTextures::kMaxSlots; };
    for (int slot : t.pendingDelete)
        if (valid(slot)) deleteSlotTexture(slot);
    t.pendingDelete.clear();
    for (int slot : t.pendingLoad) {
        if (!valid(slot) || size_t(slot) >= t.textureTable.size()) continue;
        deleteSlotTexture(slot);  // a slot queued twice is loaded once more, not leaked
        const std::string& name = t.textureTable[size_t(slot)].name;
        if (name.empty()) {
            // No file to read: the slot shows slot 0's picture, as a file
            // that cannot be read does.
            if (slot != 0 && glIsTexture(t.textureIds[0])) {
                t.textureIds[slot] = t.textureIds[0];
                sharesSlot0_[size_t(slot)] = true;
            }
            continue;
        }
        sharesSlot0_[size_t(slot)] = !LoadTextureFile(t.textureIds[slot], name);
    }
    t.pendingLoad.clear();
    if (doc_.level) BindNodeTextures(doc_.level->rootGroup);
    t.texturesDirty = false;
}

void C3DGLView::BindNodeTextures(CSGGroup& group) {
    DocumentTextures& t = doc_.textures;
    NodeTextureSource source;
    source.slotTexture = [&t](int slot) {
        return slot >= 0 && slot < DocumentTextures::kMaxSlots ? t.textureIds[slot] : 0;
    };
    source.itemSphereMap = [this] {
        GLuint& sphere = doc_.itemSphereTexture;
        if (!glIsTexture(sphere)) sphereSharesSlot0_ = !LoadTextureFile(sphere, kItemSphereMapFile);
        return sphere;
    };
    source.fileFolder = doc_.folders.levelFolder;
    bindNodeTextures(group, source, doc_.itemLists);
}

void C3DGLView::releaseGL() {
    makeCurrent();
    GLuint& sphere = doc_.itemSphereTexture;
    if (!sphereSharesSlot0_ && sphere != 0 && glIsTexture(sphere)) glDeleteTextures(1, &sphere);
    sphere = 0;
    sphereSharesSlot0_ = false;
    // Every slot, those queued for deletion included; slot 0 last, after
    // the slots that share its texture let go of it.
    for (int slot = DocumentTextures::kMaxSlots - 1; slot >= 0; --slot) deleteSlotTexture(slot);
    doc_.textures.pendingDelete.clear();
    doc_.itemLists.release();
}
