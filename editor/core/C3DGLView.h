#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "CGLView.h"
#include "DocumentTextures.h"
#include "Item.h"
#include "Trackball.h"

class CSGGroup;

// The preview: the whole level lit and textured in perspective as the game
// shows it, at the document's animation time. Shift + left drag turns it
// with the trackball, the wheel zooms, a left click selects, the right
// button asks for the popup with "&Toggle Animation". The preview owns every
// GL object the level is drawn with, in its own context: a texture for each
// slot of the document's table (loaded from the slot's file when the slot's
// name differs from the one it was loaded from, deleted when the slot is
// freed), bound to the floors and walls on those slots; one set of display
// lists and one sphere map for all items. It looks again when the document
// says the textures changed, nodes came or the level was replaced, and
// releases everything when it goes.
class C3DGLView : public CGLView {
public:
    static constexpr const char* kItemSphereMapFile = "../data/Spheremaps/item.jpg";

    explicit C3DGLView(CLevelMapDoc& doc);
    // Releases the document's GL objects (in the preview's context).
    ~C3DGLView() override;

    // First show of a level: no turn.
    void initialUpdate();
    void onSize(int cx, int cy) override;
    void onLeftDown(int x, int y, unsigned modifiers) override;
    void onLeftUp(int x, int y) override;
    void onMouseMove(int x, int y) override;
    // Always true: the window shows popupMenu().
    bool onRightDown(int x, int y) override;
    void draw() override;
    bool onCommand(int id) override;
    std::optional<CommandState> commandState(int id) const override;

    void toggleAnimation();
    bool rotating() const { return rotating_; }
    const Trackball& trackball() const { return trackball_; }

    void SetupRenderState() override;
    // Brings the slots' textures in step with the document's table (every
    // slot whose name changed: its old texture deleted first, then its file
    // loaded) and binds them to the floors and walls; gives new items their
    // lists and sphere map.
    void SyncTextures();
    void BindNodeTextures(CSGGroup& group);
    // Whether the next frame will sync first.
    bool texturesDirty() const { return dirty_; }
    // Loads `fileName` into a new texture named in `target`. When it cannot
    // be read, `target` shares slot 0's texture (loading slot 0's file first
    // when slot 0 has none). True when `target` got a texture of its own.
    bool LoadTextureFile(GLuint& target, const std::string& fileName);
    // Deletes every GL object the document holds in this context.
    void releaseGL();

    // A new or opened level starts unturned.
    void levelReplaced() override;

    // The GL texture of `slot` (0 when it has none), and the items' shared
    // objects, in the preview's context.
    GLuint textureName(int slot) const;
    GLuint itemSphereTexture() const { return itemSphereTexture_; }
    const ItemLists& itemLists() const { return itemLists_; }

protected:
    void applyCamera() override;

private:
    void deleteSlotTexture(int slot);
    // The selected floor, walls and items outlined over the picture.
    void drawSelectionOutlines();

    Trackball trackball_;
    float rotation_[16];
    bool rotating_ = false;
    bool dirty_ = true;
    // Each slot's GL texture and the file name it was loaded for (empty
    // name: a slot without a file, which shows slot 0's picture).
    GLuint textureIds_[DocumentTextures::kMaxSlots] = {};
    std::vector<std::optional<std::string>> loadedNames_;
    // Slots whose GL name is slot 0's (their file could not be read, or they
    // have no file): freeing them must leave slot 0's texture alone.
    std::bitset<DocumentTextures::kMaxSlots> sharesSlot0_;
    GLuint itemSphereTexture_ = 0;
    bool sphereSharesSlot0_ = false;
    ItemLists itemLists_;
    Notifier<>::Subscription texturesChanged_, nodesAdded_;
};
