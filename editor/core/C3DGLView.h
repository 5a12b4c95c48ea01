#pragma once

#include <bitset>
#include <string>

#include "CGLView.h"
#include "DocumentTextures.h"
#include "Trackball.h"

class CSGGroup;

// The preview: the whole level lit and textured in perspective as the game
// shows it, at the document's animation time. Shift + left drag turns it
// with the trackball, the wheel zooms, a left click selects, the right
// button asks for the popup with "&Toggle Animation". The preview's GL
// context holds every GL object of the document: it loads and deletes the
// slots' textures when the document queues them, binds them to floors and
// walls, gives all items one pair of display lists and one sphere map, and
// releases them all when it goes.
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

    void toggleAnimation() { doc_.animate = !doc_.animate; }
    bool rotating() const { return rotating_; }
    const Trackball& trackball() const { return trackball_; }

    void SetupRenderState() override;
    // Deletes the GL textures of the document's pendingDelete slots, loads
    // those of pendingLoad, binds the nodes that need it.
    void SyncTextures();
    void BindNodeTextures(CSGGroup& group);
    // Loads `fileName` into a new texture named in `target`. When it cannot
    // be read, `target` shares slot 0's texture (loading slot 0's file first
    // when slot 0 has none). True when `target` got a texture of its own.
    bool LoadTextureFile(GLuint& target, const std::string& fileName);
    // Deletes every GL object the document holds in this context.
    void releaseGL();

    // A new or opened level starts unturned.
    void levelReplaced() override;

protected:
    void applyCamera() override;

private:
    void deleteSlotTexture(int slot);

    Trackball trackball_;
    float rotation_[16];
    bool rotating_ = false;
    // Slots whose GL name is slot 0's (their file could not be read, or they
    // have no file): freeing them must leave slot 0's texture alone.
    std::bitset<DocumentTextures::kMaxSlots> sharesSlot0_;
    bool sphereSharesSlot0_ = false;
};
