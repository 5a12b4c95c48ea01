#include "C3DGLView.h"

#include <GL/glu.h>

#include <algorithm>

#include "BindNodeTextures.h"
#include "CLevelMapDoc.h"
#include "CSGGroup.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "ImageLibrary.h"
#include "Item.h"
#include "LevelFloor.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "TextureMapping.h"
#include "Wall.h"

C3DGLView::C3DGLView(CLevelMapDoc& doc) : CGLView(doc, EditorPane::Preview, 1.0f) {
    popupMenu_.push_back({view_command::kToggleAnimation, "&Toggle Animation"});
    trackball_.transposedMatrix(rotation_);
    texturesChanged_ = doc_.texturesDidChange.subscribe([this] { dirty_ = true; });
    nodesAdded_ = doc_.nodesWereAdded.subscribe([this] { dirty_ = true; });
}

C3DGLView::~C3DGLView() {
    releaseGL();
}

void C3DGLView::toggleAnimation() {
    doc_.animate = !doc_.animate;
}

void C3DGLView::initialUpdate() {
    trackball_.setSize(width_, height_);
    trackball_.reset();
    trackball_.transposedMatrix(rotation_);
}

void C3DGLView::levelReplaced() {
    initialUpdate();
    dirty_ = true;
}

GLuint C3DGLView::textureName(int slot) const {
    return slot >= 0 && slot < DocumentTextures::kMaxSlots ? textureIds_[slot] : 0;
}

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
    if (dirty_) SyncTextures();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupRenderState();
    beginFrame();
    if (doc_.level) {
        doc_.level->rootGroup.render(doc_.animTime);
        drawSelectionOutlines();
    }
    glFlush();
    host_.swapBuffers(pane_);
}

namespace {

void edge(double x0, double y0, double z0, double x1, double y1, double z1) {
    glVertex3d(x0, y0, z0);
    glVertex3d(x1, y1, z1);
}

// A wall's box a little larger, so that the lines lie outside its faces.
void wallBox(const Wall& wall) {
    auto c = plangeometry::wallCorners(wall);
    for (auto& p : c) {
        p.x = wall.x + (p.x - wall.x) * 1.02;
        p.z = wall.z + (p.z - wall.z) * 1.02;
    }
    const double top = wall.height * 1.02;
    glBegin(GL_LINES);
    for (size_t i = 0; i < 4; ++i) {
        const auto& a = c[i];
        const auto& b = c[(i + 1) % 4];
        edge(a.x, 0.01, a.z, b.x, 0.01, b.z);
        edge(a.x, top, a.z, b.x, top, b.z);
        edge(a.x, 0.01, a.z, a.x, top, a.z);
    }
    glEnd();
}

// The walls of a decoration's group (only `one` when given) outlined where
// the group draws them at `time`: its transforms applied in their order, as
// the group applies them.
void decorationBoxes(CSGGroup& group, const Wall* one, float time) {
    glPushMatrix();
    for (const auto& child : group.children) {
        if (isTransformNode(*child))
            child->render(time);
        else if (auto* wall = dynamic_cast<const Wall*>(child.get()); wall && (!one || wall == one))
            wallBox(*wall);
        else if (auto* inner = dynamic_cast<CSGGroup*>(child.get()))
            decorationBoxes(*inner, one, time);
    }
    glPopMatrix();
}

}  // namespace

// A selected node keeps its look (a wall's picture shows under a light
// tint); these lines around it say it is selected: a wall's box (a
// decoration's shape where the decoration puts it), the boxes of all a
// selected decoration's shapes, a star of six rays at a selected light.
void C3DGLView::drawSelectionOutlines() {
    if (doc_.selection().empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glLineWidth(2);
    glColor3f(1, 0.15f, 0.15f);
    for (PlacedNode* node : doc_.selection().nodes()) {
        if (auto* wall = dynamic_cast<const Wall*>(node)) {
            if (DecorationHandle* d = doc_.decorationOf(wall))
                decorationBoxes(d->group(), wall, doc_.animTime);
            else
                wallBox(*wall);
        } else if (auto* d = dynamic_cast<DecorationHandle*>(node)) {
            decorationBoxes(d->group(), nullptr, doc_.animTime);
        } else if (auto* light = dynamic_cast<const LightHandle*>(node)) {
            const double r = 0.5;
            glBegin(GL_LINES);
            edge(light->x - r, light->y, light->z, light->x + r, light->y, light->z);
            edge(light->x, light->y - r, light->z, light->x, light->y + r, light->z);
            edge(light->x, light->y, light->z - r, light->x, light->y, light->z + r);
            glEnd();
        } else if (auto* floor = dynamic_cast<const LevelFloor*>(node)) {
            const double a = floor->Width / 2.0, b = floor->Heigth / 2.0, y = 0.02;
            glBegin(GL_LINES);
            edge(-a, y, -b, a, y, -b);
            edge(a, y, -b, a, y, b);
            edge(a, y, b, -a, y, b);
            edge(-a, y, b, -a, y, -b);
            glEnd();
        } else if (auto* item = dynamic_cast<const Item*>(node)) {
            const double h = item->size * 1.15, cx = item->x, cy = item->y + item->size,
                         cz = item->z;
            glBegin(GL_LINES);
            for (int i = 0; i < 4; ++i) {
                const double sx = (i & 1) ? h : -h, sz = (i & 2) ? h : -h;
                edge(cx + sx, cy - h, cz + sz, cx + sx, cy + h, cz + sz);
                edge(cx - h, cy + (i & 1 ? h : -h), cz + sz, cx + h, cy + (i & 1 ? h : -h),
                     cz + sz);
                edge(cx + sx, cy + (i & 2 ? h : -h), cz - h, cx + sx, cy + (i & 2 ? h : -h),
                     cz + h);
            }
            glEnd();
        }
    }
    glPopAttrib();
}

// --- The document's GL objects -------------------------------------------------

void C3DGLView::deleteSlotTexture(int slot) {
    GLuint& name = textureIds_[slot];
    if (!sharesSlot0_[size_t(slot)] && name != 0 && glIsTexture(name)) glDeleteTextures(1, &name);
    // A name kept after its texture went could be given to another slot's
    // texture later, and deleting it again would take that one.
    name = 0;
    sharesSlot0_[size_t(slot)] = false;
    if (size_t(slot) < loadedNames_.size()) loadedNames_[size_t(slot)].reset();
    if (slot == 0) {
        // Slots showing slot 0's picture lose it too.
        for (int s = 1; s < DocumentTextures::kMaxSlots; ++s)
            if (sharesSlot0_[size_t(s)]) deleteSlotTexture(s);
        if (sphereSharesSlot0_) {
            itemSphereTexture_ = 0;
            sphereSharesSlot0_ = false;
        }
    }
}

bool C3DGLView::LoadTextureFile(GLuint& target, const std::string& fileName) {
    const GLuint made = loadTexture(doc_.folders.inLevel(fileName), TextureSampling::Mipmapped);
    if (made != 0) {
        target = made;
        return true;
    }
    GLuint& slot0 = textureIds_[0];
    if (!glIsTexture(slot0)) {
        slot0 = loadTexture(doc_.folders.inLevel(DocumentTextures::kFallbackName),
                            TextureSampling::Mipmapped);
        sharesSlot0_[0] = false;
    }
    target = slot0;
    return &target == &slot0 && slot0 != 0;
}

void C3DGLView::SyncTextures() {
    const std::vector<TextureEntry>& table = doc_.textures.textureTable;
    const size_t slots =
        std::min<size_t>(std::max(table.size(), loadedNames_.size()), DocumentTextures::kMaxSlots);
    loadedNames_.resize(std::max(loadedNames_.size(), slots));
    auto wanted = [&table](size_t s) -> std::optional<std::string> {
        if (s < table.size()) return table[s].name;
        return std::nullopt;
    };
    // Every slot whose picture changed goes first (a freed slot's texture is
    // deleted before a new picture can take the slot) ...
    std::vector<size_t> changed;
    for (size_t s = 0; s < slots; ++s) {
        if (loadedNames_[s] != wanted(s)) changed.push_back(s);
    }
    for (size_t s : changed) deleteSlotTexture(int(s));
    // ... then the slots that have a picture are loaded, slot 0 first since
    // the others may show its picture.
    for (size_t s = 0; s < slots; ++s) {
        const std::optional<std::string> name = wanted(s);
        if (!name || loadedNames_[s] == name) continue;
        loadedNames_[s] = name;
        if (name->empty()) {
            // No file to read: the slot shows slot 0's picture, as a file
            // that cannot be read does.
            if (s != 0 && glIsTexture(textureIds_[0])) {
                textureIds_[s] = textureIds_[0];
                sharesSlot0_[s] = true;
            }
            continue;
        }
        sharesSlot0_[s] = !LoadTextureFile(textureIds_[s], *name);
    }
    if (doc_.level) BindNodeTextures(doc_.level->rootGroup);
    dirty_ = false;
}

void C3DGLView::BindNodeTextures(CSGGroup& group) {
    // Every floor and wall is bound again: its slot may have changed, or the
    // texture of its slot.
    forEachNodeOf<TextureMapping>(group, [](TextureMapping& m) { m.setNeedsRebind(true); });
    NodeTextureSource source;
    source.slotTexture = [this](int slot) { return textureName(slot); };
    source.itemSphereMap = [this] {
        if (!glIsTexture(itemSphereTexture_))
            sphereSharesSlot0_ = !LoadTextureFile(itemSphereTexture_, kItemSphereMapFile);
        return itemSphereTexture_;
    };
    source.fileFolder = doc_.folders.levelFolder;
    bindNodeTextures(group, source, itemLists_);
}

void C3DGLView::releaseGL() {
    makeCurrent();
    if (!sphereSharesSlot0_ && itemSphereTexture_ != 0 && glIsTexture(itemSphereTexture_))
        glDeleteTextures(1, &itemSphereTexture_);
    itemSphereTexture_ = 0;
    sphereSharesSlot0_ = false;
    // Every slot; slot 0 last, after the slots that share its texture let
    // go of it.
    for (int slot = DocumentTextures::kMaxSlots - 1; slot >= 0; --slot) deleteSlotTexture(slot);
    loadedNames_.clear();
    itemLists_.release();
    dirty_ = true;
}
