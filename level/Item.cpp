#include "Item.h"

#include <GL/glu.h>

#include "ValueLimits.h"
#include "XmlElement.h"

Item::Item(float px, float py, float pz, int type, bool isVisible)
    : respawnTime(type == ITEM_NORMAL ? 0.0f : 20.0f), itemType(type), visible(isVisible) {
    x = px;
    y = py;
    z = pz;
}

void drawUnitCube() {
    const float h = 0.5f;
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glVertex3f(-h, h, h), glVertex3f(h, h, h), glVertex3f(h, h, -h), glVertex3f(-h, h, -h);
    glNormal3f(0, -1, 0);
    glVertex3f(-h, -h, h), glVertex3f(-h, -h, -h), glVertex3f(h, -h, -h), glVertex3f(h, -h, h);
    glNormal3f(0, 0, 1);
    glVertex3f(-h, h, h), glVertex3f(-h, -h, h), glVertex3f(h, -h, h), glVertex3f(h, h, h);
    glNormal3f(0, 0, -1);
    glVertex3f(-h, -h, -h), glVertex3f(-h, h, -h), glVertex3f(h, h, -h), glVertex3f(h, -h, -h);
    glNormal3f(-1, 0, 0);
    glVertex3f(-h, h, -h), glVertex3f(-h, -h, -h), glVertex3f(-h, -h, h), glVertex3f(-h, h, h);
    glNormal3f(1, 0, 0);
    glVertex3f(h, h, h), glVertex3f(h, -h, h), glVertex3f(h, -h, -h), glVertex3f(h, h, -h);
    glEnd();
}

void Item::prepareGL() {
    sphereList = glGenLists(3);
    cubeList = sphereList + 1;
    smallSphereList = sphereList + 2;
    GLUquadric* quadric = gluNewQuadric();
    glNewList(sphereList, GL_COMPILE);
    gluSphere(quadric, size, 15, 8);
    glEndList();
    glNewList(smallSphereList, GL_COMPILE);
    gluSphere(quadric, size, 4, 2);
    glEndList();
    gluDeleteQuadric(quadric);
    glNewList(cubeList, GL_COMPILE);
    drawUnitCube();
    glEndList();
    needsLists = false;
}

void Item::shareListsOf(const Item& other) {
    sphereList = other.sphereList;
    cubeList = other.cubeList;
    smallSphereList = other.smallSphereList;
    sphereMapTexture = other.sphereMapTexture;
    needsLists = false;
}

namespace {

// The plan shows each kind in its plan colour (ItemKinds.cpp).
void setPlanColour(int type) {
    const ItemKind* kind = findItemKind(type);
    const ItemColour c = kind ? kind->planColour : kUnknownItemPlanColour;
    glColor3f(c.r, c.g, c.b);
}

// Whether the item's sign is a plus (a minus has no upright bar).
bool plusSign(int type) {
    const ItemKind* kind = findItemKind(type);
    return !kind || kind->plusSign;
}

void setItemColour(const Item& item, float t) {
    if (item.isSelected && t == PLAN_VIEW_TIME) {
        glColor4f(1, 0, 0, 0.8f);
    } else if (t == PLAN_VIEW_TIME) {
        setPlanColour(item.itemType);
    } else if (const ItemKind* kind = findItemKind(item.itemType)) {
        glColor4f(kind->playColour.r, kind->playColour.g, kind->playColour.b, 0.5f);
    }
}

}  // namespace

// Only the colour is saved: saving the texture state would copy every texture
// unit's state twice per item. What the ball turns on for its sphere map
// endBalls turns off again; nothing else generates texture coordinates, and
// every textured node binds its own texture.
void Item::render(float t) {
    if (!visible) return;
    if (t == PLAN_VIEW_TIME) {
        const Item* self = this;
        renderPlan(&self, 1);
        return;
    }
    beginSigns();
    renderSign(t);
    endSigns();
    beginBalls();
    renderBall();
    endBalls();
}

// Seen from straight above, an item's cube is its top square; inside it, its
// sign, in the type's colour.
void Item::renderPlan(const Item* const* items, size_t count) {
    if (count == 0) return;
    glPushAttrib(GL_CURRENT_BIT);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const Item& it = *items[i];
        if (!it.visible) continue;
        setItemColour(it, PLAN_VIEW_TIME);
        const float top = it.y + it.size + 0.5f;
        glVertex3f(it.x - 0.5f, top, it.z + 0.5f), glVertex3f(it.x + 0.5f, top, it.z + 0.5f);
        glVertex3f(it.x + 0.5f, top, it.z - 0.5f), glVertex3f(it.x - 0.5f, top, it.z - 0.5f);
    }
    glEnd();
    const float arm = 0.3f;
    glBegin(GL_LINES);
    for (size_t i = 0; i < count; ++i) {
        const Item& it = *items[i];
        if (!it.visible) continue;
        setItemColour(it, PLAN_VIEW_TIME);
        const float top = it.y + it.size + 0.5f;
        glVertex3f(it.x - arm, top, it.z), glVertex3f(it.x + arm, top, it.z);
        if (plusSign(it.itemType))
            glVertex3f(it.x, top, it.z - arm), glVertex3f(it.x, top, it.z + arm);
    }
    glEnd();
    glPopAttrib();
}

void Item::beginSigns() {
    glPushAttrib(GL_CURRENT_BIT);
}

void Item::endSigns() {
    glPopAttrib();
}

// Between beginSigns and endSigns, which keep the current colour for all.
void Item::renderSign(float t) const {
    // A ball a few pixels wide hides its sign: it is not drawn.
    if (!visible || drawSmall) return;
    setItemColour(*this, t);
    glPushMatrix();
    glTranslatef(0, size, 0);
    glTranslatef(x, y, z);
    glRotatef(90 * t, 0, 1, 0);
    glPushMatrix();
    glScalef(size, 0.4f * size, 0.4f * size);
    glCallList(cubeList);
    glPopMatrix();
    if (plusSign(itemType)) {
        glScalef(0.4f * size, size, 0.4f * size);
        glCallList(cubeList);
    }
    glPopMatrix();
}

namespace {
// What beginBalls set up for the balls after it: whether they are picked,
// and the sphere map bound (with its wrapping) for them.
bool ballsPicked = false;
GLuint ballsTexture = 0;
bool ballsTextureSet = false;
}  // namespace

void Item::beginBalls() {
    glPushAttrib(GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    ballsPicked = renderMode == GL_SELECT;
    ballsTextureSet = false;
}

// Between beginBalls and endBalls. The balls of a program share one sphere
// map: it is bound (and told to clamp) when it changes, not for every ball.
void Item::renderBall() const {
    if (!visible) return;
    setItemColour(*this, 0);
    if (!ballsTextureSet || ballsTexture != sphereMapTexture) {
        glBindTexture(GL_TEXTURE_2D, sphereMapTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        ballsTexture = sphereMapTexture;
        ballsTextureSet = true;
    }
    glPushMatrix();
    glTranslatef(0, size, 0);
    glTranslatef(x, y, z);
    if (ballsPicked) {
        // Mesa 22.3 crashes replaying this list (a triangle fan followed by
        // quad strips) in selection mode; picking draws the same sphere directly.
        GLUquadric* quadric = gluNewQuadric();
        gluSphere(quadric, size, 15, 8);
        gluDeleteQuadric(quadric);
    } else {
        glCallList(drawSmall && smallSphereList ? smallSphereList : sphereList);
    }
    glPopMatrix();
}

void Item::endBalls() {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
}

bool ItemLists::ready() const {
    return glIsList(sphere) && glIsList(cube) && glIsList(smallSphere);
}

void ItemLists::release() {
    for (GLuint* list : {&sphere, &cube, &smallSphere}) {
        if (*list && glIsList(*list)) glDeleteLists(*list, 1);
        *list = 0;
    }
}

void Item::xmlWrite(FILE* out) const {
    fprintf(out,
            "<Item\n  ItemTypeID = \"%i\" PosX = \"%f\" PosY = \"%f\" PosZ = \"%f\" RespawnTime = "
            "\"%f\" TTLBeforePicked = \"%f\" Amount = \"%f\"\n/>\n",
            itemType, x, y, z, respawnTime, timeToLive, amount);
}

void Item::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    // The type stays as read: one the game does not play keeps the item out
    // of play, and the level check reports it.
    itemType = e.attrInt("ItemTypeID");
    BoundedReader a(e, factory);
    x = a.real("PosX", limits::kPosition);
    y = a.real("PosY", limits::kPosition);
    z = a.real("PosZ", limits::kPosition);
    respawnTime = a.real("RespawnTime", limits::kItemTime);
    timeToLive = a.real("TTLBeforePicked", limits::kItemTime);
    amount = a.real("Amount", limits::kItemAmount);
}
