// libFuzzer target: a level file as the editor takes it, from a file and
// from the clipboard. The document opens the bytes; the plan view and the
// preview draw them offscreen (the preview loading the level's pictures and
// sky box); the level check lists its findings; the two property forms show
// the level and the selection and store what they show; the texture dialog
// spins every value of the floor and of the selected wall both ways; a click
// in each pane selects, the selection is copied and pasted back; the
// animation runs a step. Undoing every step gives back the level as opened,
// redoing them the level as edited. The level is saved, and the saved file
// opened again must save the same bytes.
// The bytes are also offered as clipboard text: Paste takes them exactly when
// the clipboard says they are a fragment, and Undo gives back the level as it
// was, Redo the level as pasted.

#include <cstdint>
#include <string>

#include "C3DGLView.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "CMainFormView.h"
#include "CSelectionFormView.h"
#include "CTexturePropertiesDgl.h"
#include "EditorControlIds.h"
#include "FakeEditor.h"
#include "FuzzSupport.h"
#include "LevelClipboard.h"

namespace {
ScratchGame* scratch = nullptr;
constexpr const char* kTarget = "fuzz_editor";
constexpr const char* kLevelFile = "fuzz.xml";
constexpr const char* kSavedFile = "saved.xml";
constexpr int kPane = 64;
FuzzGL* gl = nullptr;

// Pastes `text` and checks what Paste, Undo and Redo promise.
void pasteAndTakeBack(CLevelMapDoc& doc, const std::string& text,
                      std::optional<std::pair<float, float>> at, const char* what) {
    const std::string before = doc.levelText();
    const bool fragment = levelclipboard::isFragment(text);
    const bool pasted = doc.paste(text, at, 1);
    if (pasted != fragment)
        finding(kTarget, std::string(what) + ": Paste " + (pasted ? "took" : "refused") +
                             " text the clipboard calls " + (fragment ? "" : "no ") + "fragment");
    if (!pasted) return;
    const std::string after = doc.levelText();
    doc.undo();
    if (doc.levelText() != before)
        finding(kTarget, std::string(what) + ": Undo of Paste does not give back the level " +
                             differenceOf(before, doc.levelText()));
    doc.redo();
    if (doc.levelText() != after)
        finding(kTarget, std::string(what) + ": Redo of Paste does not give the pasted level " +
                             differenceOf(after, doc.levelText()));
}

// The property forms show the level and the selection, and Apply stores what
// they show; the texture dialog of the floor and of a selected wall spins
// each value down and up, then stores what it shows.
void editProperties(CLevelMapDoc& doc) {
    FakeControls levelFields, selectionFields;
    CMainFormView levelForm(doc, levelFields);
    CSelectionFormView selectionForm(doc, selectionFields);
    selectionForm.OnInitialUpdate();
    levelForm.Refresh();
    levelForm.Apply();
    selectionForm.Refresh();
    selectionForm.Apply();
    namespace td = texturedialog;
    for (PlacedNode* node :
         {levelForm.TexturePropertiesTarget(), selectionForm.TexturePropertiesTarget()}) {
        if (!node) continue;
        FakeControls dialogFields;
        CTexturePropertiesDgl dialog(doc, dialogFields, *node);
        dialog.OnInitDialog();
        for (int spin : {td::kTranslationSSpin, td::kTranslationTSpin, td::kScaleSSpin,
                         td::kScaleTSpin, td::kRotationSpin})
            for (int delta : {1, -1})
                if (dialog.isOpen()) dialog.Spin(spin, delta);
        if (dialog.isOpen()) dialog.Apply();
        if (dialog.isOpen()) dialog.Cancel();
        selectionForm.Refresh();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    keepFindingStream();
    scratch = new ScratchGame(kTarget);
    gl = new FuzzGL(kPane, kPane);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch->enter();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    writeBytes(kLevelFile, bytes);

    FakeHost host;
    CLevelMapDoc doc(host);
    if (!doc.OnNewDocument()) finding(kTarget, "a new level cannot be made");
    C3DGLView preview(doc);
    CEditGLView plan(doc);
    preview.onSize(kPane, kPane);
    plan.onSize(kPane, kPane);
    const bool opened = doc.OnOpenDocument(kLevelFile);
    const std::string asOpened = doc.levelText();
    preview.initialUpdate();
    doc.checkLevel();
    plan.draw();
    preview.draw();
    editProperties(doc);

    // A click on the middle of each pane selects what is there; a selection
    // is copied and pasted back beside it.
    plan.onLeftDown(kPane / 2, kPane / 2, kNoModifier);
    plan.onLeftUp(kPane / 2, kPane / 2);
    preview.onLeftDown(kPane / 2, kPane / 2, kNoModifier);
    preview.onLeftUp(kPane / 2, kPane / 2);
    const std::string copied = doc.selectionText();
    if (!copied.empty()) {
        if (!levelclipboard::isFragment(copied))
            finding(kTarget, "a copied selection is no fragment:\n" + excerptOf(copied));
        pasteAndTakeBack(doc, copied, std::nullopt, "the copied selection");
    }
    // The level's own text on the clipboard, pasted into the level.
    pasteAndTakeBack(doc, bytes, std::make_pair(0.5f, 0.5f), "the file's text");

    editProperties(doc);
    doc.animate = true;
    doc.idleTick(0.0);
    doc.idleTick(1.5);
    plan.draw();
    preview.draw();
    doc.checkLevel();

    // The whole history back and forth.
    const std::string edited = doc.levelText();
    while (doc.history().canUndo()) doc.undo();
    if (doc.levelText() != asOpened)
        finding(kTarget, "undoing every step does not give back the level as opened " +
                             differenceOf(asOpened, doc.levelText()));
    while (doc.history().canRedo()) doc.redo();
    if (doc.levelText() != edited)
        finding(kTarget, "redoing every step does not give back the edited level " +
                             differenceOf(edited, doc.levelText()));
    plan.draw();
    preview.draw();

    if (!opened) return 0;
    // What is saved opens as the same level: saving it again gives the same bytes.
    if (!doc.OnSaveDocument(kSavedFile)) finding(kTarget, "the level cannot be saved");
    const std::string saved = readBytes(kSavedFile);
    if (saved != doc.levelText())
        finding(kTarget,
                "the saved file is not the level's text " + differenceOf(saved, doc.levelText()));
    FakeHost otherHost;
    CLevelMapDoc reopened(otherHost);
    if (!reopened.OnOpenDocument(kSavedFile))
        finding(kTarget, "a saved level does not open:\n" + excerptOf(saved));
    if (reopened.levelText() != saved)
        finding(kTarget, "a saved level, opened and saved again, changes " +
                             differenceOf(saved, reopened.levelText()));
    return 0;
}
