/*
 * Joins a window to CTexturePropertiesDgl, which does the form's work. buildForm fills fields_ and
 * sends button ids to command() and spins to the logic; the logic calls closing() when it is done,
 * which hides the window at once and destroys it later.
 */
#include "TextureDialog.h"

#include "CTexturePropertiesDgl.h"
#include "EditorControlIds.h"
#include "EditorForms.h"

TextureDialog::TextureDialog(wxWindow* owner, CLevelMapDoc& doc, PlacedNode& node)
    : wxDialog(owner, wxID_ANY, CTexturePropertiesDgl::kCaption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    const wxSize extent = buildForm(
        this, textureDialogControls(), fields_, [this](int id) { command(id); },
        [this](int id, int delta) {
            if (logic_ && logic_->Spin(id, delta) && onChange) onChange();
        });
    SetClientSize(extent + ConvertDialogToPixels(wxSize(8, 8)));
    SetEscapeId(texturedialog::kCancel);
    SetAffirmativeId(texturedialog::kOk);
    // The form is built before this because the logic works on fields_. Until here logic_ is null,
    // which is why the callbacks test it.
    logic_ = std::make_unique<CTexturePropertiesDgl>(doc, fields_, node, [this] { closing(); });
    logic_->OnInitDialog();
    // The event is not skipped: the close box goes through the logic's Cancel() instead of closing
    // the window directly.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        if (logic_) logic_->Cancel();
    });
}

TextureDialog::~TextureDialog() = default;

void TextureDialog::command(int id) {
    if (!logic_) return;
    switch (id) {
        case texturedialog::kApply:
            logic_->Apply();
            if (onChange) onChange();
            break;
        case texturedialog::kOk:
            logic_->OK();
            if (onChange) onChange();
            break;
        case texturedialog::kCancel:
            logic_->Cancel();
            break;
        default:
            break;
    }
}

void TextureDialog::closing() {
    // The logic has stopped watching the document; the window goes once the
    // event that closed it is handled.
    if (closing_) return;
    closing_ = true;
    Hide();
    CallAfter([this] { Destroy(); });
}
