#pragma once

#include "ItemKinds.h"
#include "PlacedNode.h"

// A translucent sphere-mapped ball floating above its position with a
// turning plus (or minus) sign inside. The display lists and the sphere-map
// texture are shared by all items of a program and owned by the program.
// Their GL names are kept as plain unsigned numbers (GLuint), so that what
// reads items needs no GL.
class Item : public PlacedNode {
public:
    float appearTime = 0;
    float hideTime = 0;
    float respawnTime = 0;
    float timeToLive = 1;
    float amount = 0.2f;
    int itemType = ITEM_NORMAL;
    float size = 0.5f;
    unsigned sphereList = 0;
    unsigned cubeList = 0;
    // A ball of fewer faces for items a few pixels wide on the screen, where
    // it looks the same.
    unsigned smallSphereList = 0;
    bool drawSmall = false;  // set by the field before each frame
    unsigned sphereMapTexture = 0;
    bool needsLists = true;
    bool visible = true;

    Item() = default;
    // Editor and game constructor: special items come back after 20 seconds.
    Item(float px, float py, float pz, int type, bool isVisible);

    static constexpr int kNodeType = NODE_ITEM;
    int getType() const final { return kNodeType; }
    // One of the item kinds the game plays (ItemKinds.h); an item of any
    // other type is kept and written back but stays out of play (the level
    // check reports it as an error).
    bool knownType() const { return findItemKind(itemType) != nullptr; }
    bool isSpecial() const {
        const ItemKind* kind = findItemKind(itemType);
        return kind && kind->special;
    }
    // How many pixels wide an item's ball must be to be drawn with every face.
    static constexpr float kSmallBallRadius = 3.0f;
    // Builds the three display lists (sphere, unit cube, small sphere).
    void prepareGL() override;
    void render(float time) override;
    // The two halves of render() for a field that draws many items: every
    // item's sign between beginSigns and endSigns, then every item's ball
    // between beginBalls and endBalls, which set the state once for all
    // (the current colour is restored by the end calls). Each is a no-op
    // for an item out of play.
    // Items as the plan shows them (render() at the plan's time), many at once.
    static void renderPlan(const Item* const* items, size_t count);
    static void beginSigns();
    void renderSign(float time) const;
    static void endSigns();
    static void beginBalls();
    void renderBall() const;
    static void endBalls();
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;

    // Takes the shared lists and texture of an item that built them.
    void shareListsOf(const Item& other);
};

// The display lists every item of a program shares, made by the first item
// bound (Item::prepareGL) in the context that draws them.
struct ItemLists {
    unsigned sphere = 0, cube = 0, smallSphere = 0;
    // All three are lists of the current context.
    bool ready() const;
    // Deletes them in the current context.
    void release();
};

// The unit cube centred on the origin, as quads with normals.
void drawUnitCube();
