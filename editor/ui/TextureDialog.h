#pragma once

#include <wx/wx.h>

#include <memory>

#include "FormPanel.h"

class CLevelMapDoc;
class CTexturePropertiesDgl;
class PlacedNode;

// The modeless "Texture Properties" window over one floor or wall. It
// destroys itself when closed, and closes when its node leaves the level.
class TextureDialog : public wxDialog {
public:
    TextureDialog(wxWindow* owner, CLevelMapDoc& doc, PlacedNode& node);
    ~TextureDialog() override;

    const MappedControls& fields() const { return fields_; }

    // Called when a spin or apply changed the level.
    std::function<void()> onChange;

private:
    void command(int id);
    void closing();

    MappedControls fields_;
    std::unique_ptr<CTexturePropertiesDgl> logic_;
    bool closing_ = false;
};
