#pragma once

#include <functional>

#include "CLevelMapDoc.h"

class FormControls;
class PlacedNode;
class TextureMapping;

// The texture properties dialog: how a floor's or wall's picture is laid on
// it (translation, scaling, rotation). Spin arrows change a value at once,
// Apply ("Applica") and OK store the five typed values. Each is a step of the
// document's history; a run of presses on one arrow pair is one step.
//
// The dialog works on one node. When that node leaves the level, or the level
// is replaced, the dialog closes: it stops watching the document and calls
// `onClose`, after which its owner destroys the window and this object.
class CTexturePropertiesDgl {
public:
    static constexpr const char* kCaption = "Texture Properties";
    static constexpr const char* kApplyStep = "Texture Properties";
    static constexpr const char* kSpinStep = "Spin";

    // `node` is a floor or a wall (std::invalid_argument otherwise).
    CTexturePropertiesDgl(CLevelMapDoc& doc, FormControls& controls, PlacedNode& node,
                          std::function<void()> onClose = {});
    ~CTexturePropertiesDgl();
    CTexturePropertiesDgl(const CTexturePropertiesDgl&) = delete;
    CTexturePropertiesDgl& operator=(const CTexturePropertiesDgl&) = delete;

    // The window exists: its edits show the node's values.
    void OnInitDialog() { Fill(); }
    // Every edit := its value, "%4.4f".
    void Fill();
    // One arrow press on spin control `spinId`: a positive `delta` (the lower
    // arrow) takes the step off the value, any other adds it. False for an
    // id that is not one of the dialog's spins.
    bool Spin(int spinId, int delta);
    // "Applica": stores the five typed values, then shows what was stored.
    // False when a value is outside its range: it is refused with a message
    // and nothing is stored.
    bool Apply();
    // "OK": Apply, then close when it stored the values.
    void OK();
    // "Cancel" or the close box: close without reading the edits.
    void Cancel() { close(); }

    bool isOpen() const { return open_; }
    PlacedNode* node() const { return node_; }

private:
    void close();

    CLevelMapDoc& doc_;
    FormControls& controls_;
    PlacedNode* node_;
    TextureMapping* mapping_;
    std::function<void()> onClose_;
    bool open_ = true;
    Notifier<const CSGNode*>::Subscription removed_;
    Notifier<>::Subscription replaced_;
};
