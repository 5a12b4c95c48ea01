// libFuzzer target: the campaign list (Levels/game.dat) as the game reads it.
// The bytes are the list; the scratch game folder holds the bundled campaign
// encrypted under the names the bundled list uses, so the list's records
// reach real levels. The game reads the list, starts the campaign (decrypting
// and loading the first level) and the autopilot plays on for a few hundred
// frames: eaten goals go to the next record's level, crashes to the menu.
// Records that name missing, damaged or plain files, huge or negative goals
// and names without a terminator must all be handled.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CampaignCodec.h"
#include "FuzzGame.h"
#include "FuzzSupport.h"

namespace {
ScratchGame* scratch = nullptr;
constexpr const char* kTarget = "fuzz_campaign";
constexpr int kFrames = 400;
constexpr int kDrawEvery = 80;
FuzzGL* gl = nullptr;

// The bundled campaign sources encrypted into the scratch folder under the
// names of the bundled list ("../Levels/campaign/01_first_steps.dat"), and
// one damaged file beside them.
void encryptBundledCampaign(const std::string& root) {
    namespace fs = std::filesystem;
    const std::string folder = root + "/Levels/campaign/";
    fs::create_directories(folder);
    const fs::path sources = fs::path(COILQUEST_SOURCE_DIR) / "Levels/campaign";
    for (const auto& entry : fs::directory_iterator(sources)) {
        if (entry.path().extension() != ".xml") continue;
        writeBytes(folder + entry.path().stem().string() + ".dat",
                   encryptLevel(readBytes(entry.path().string()), campaignPassphrase()));
    }
    std::string damaged =
        encryptLevel(readBytes((sources / "01_first_steps.xml").string()), campaignPassphrase());
    damaged[damaged.size() / 2] ^= 0x55;
    writeBytes(folder + "damaged.dat", damaged);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    keepFindingStream();
    scratch = new ScratchGame(kTarget);
    encryptBundledCampaign(scratch->root());
    gl = new FuzzGL(64, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch->enter();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    writeBytes(GameFolders::workingDirectory().campaignList(), bytes);

    // The list on its own: whole records, the rest counted.
    const CampaignList list = decodeCampaignList(bytes);
    if (list.entries.size() * CampaignEntry::kRecordBytes + list.trailingBytes != size)
        finding(kTarget, "records and trailing bytes do not add up to the list's size");
    if (encodeCampaignList(list.entries) != bytes.substr(0, size - list.trailingBytes)) {
        // Names are cut at their terminator: only records whose name field is
        // all name before it (then only NULs) encode back to their bytes.
        bool padded = true;
        for (size_t r = 0; r < list.entries.size() && padded; ++r) {
            const size_t at = r * CampaignEntry::kRecordBytes;
            const size_t length = list.entries[r].fileName.size();
            for (size_t i = at + length; i < at + CampaignEntry::kNameBytes; ++i)
                if (bytes[i] != '\0') padded = false;
        }
        if (padded)
            finding(kTarget, "a list of NUL-padded records does not encode back to its bytes");
    }

    std::srand(1);
    FuzzShell shell(gl->width(), gl->height());
    Game& game = *shell.game;
    if (game.campaignList.size() != list.entries.size())
        finding(kTarget, "the game reads another number of records than the codec");
    if (!game.hasCampaign()) return 0;
    if (game.startGame(true)) shell.run(kFrames, kDrawEvery);
    shell.routeGameEvents();
    shell.draw();
    game.endGame();
    return 0;
}
