// libFuzzer target: the editor's backups of unsaved work as a new editor
// finds them at its start. The input makes one backup in an empty backup
// folder: its note (the level's path, a line), its level text and its file
// name (a saved level's or an unsaved one's with a process number). The
// editor looks for backups worth offering, recovers each as the level (the
// preview shows it), keeps it as its own backup and removes the old one, as
// the main window does on Recover.
//
// Input layout (FuzzedDataProvider): the last byte chooses the file name, the
// bytes before it its number; from the front, the note (a backslash and any
// other character end it, two backslashes are one), then the level text.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "C3DGLView.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "FuzzSupport.h"
#include "LevelBackup.h"

namespace fs = std::filesystem;

namespace {
ScratchGame* scratch = nullptr;
constexpr const char* kTarget = "fuzz_backup";
constexpr const char* kFolder = "backups";
constexpr int kPane = 48;
FuzzGL* gl = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    keepFindingStream();
    scratch = new ScratchGame(kTarget);
    gl = new FuzzGL(kPane, kPane);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch->enter();
    FuzzedDataProvider input(data, size);
    std::string stem;
    if (input.ConsumeBool()) {
        stem = "untitled-" + std::to_string(input.ConsumeIntegral<int32_t>());
    } else {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(input.ConsumeIntegral<uint64_t>()));
        stem = std::string("level-") + hex;
    }
    const std::string note = input.ConsumeRandomLengthString();
    const std::string text = input.ConsumeRemainingBytesAsString();

    std::error_code ignored;
    fs::remove_all(kFolder, ignored);
    fs::create_directories(kFolder);
    const std::string file = std::string(kFolder) + "/" + stem + ".xml";
    writeBytes(file, text);
    writeBytes(std::string(kFolder) + "/" + stem + ".path", note);

    LevelBackup backup(kFolder);
    const std::vector<LevelBackup::Recoverable> found = backup.recoverable();
    if (found.size() > 1) finding(kTarget, "one backup is offered more than once");
    for (const LevelBackup::Recoverable& r : found) {
        if (r.backupFile != file)
            finding(kTarget, "the backup offered is not the one in the folder");
        FakeHost host;
        CLevelMapDoc doc(host);
        C3DGLView preview(doc);
        CEditGLView plan(doc);
        preview.onSize(kPane, kPane);
        plan.onSize(kPane, kPane);
        if (!doc.OnNewDocument()) finding(kTarget, "a new level cannot be made");
        if (!doc.OnRecoverDocument(r.backupFile, r.levelPath)) continue;
        if (!doc.IsModified()) finding(kTarget, "a recovered level is not marked modified");
        if (doc.pathName() != r.levelPath)
            finding(kTarget, "a recovered level does not take the path of its note");
        preview.initialUpdate();
        preview.draw();
        plan.draw();
        // Kept as this editor's own backup from now on, the old one removed.
        backup.restart();
        std::string error;
        if (!backup.tick(
                0.0, doc.IsModified(), doc.pathName(), [&] { return doc.levelText(); }, &error))
            finding(kTarget, "the recovered level's backup cannot be written: " + error);
        const std::string own = backup.backupFile(r.levelPath);
        if (readBytes(own) != doc.levelText())
            finding(kTarget, "the recovered level's backup is not its text");
        if (own != r.backupFile) LevelBackup::removeBackup(r.backupFile);
        backup.discard(r.levelPath);
        if (fs::exists(own)) finding(kTarget, "a discarded backup stays");
    }
    return 0;
}
