// libFuzzer target: the game's settings file as the game reads it at start.
// Whatever the bytes, reading gives usable settings (no two actions of one
// input mode on one key, values in their ranges), and what the game would
// write back reads again as the same settings, without a complaint.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Settings.h"
#include "SkillTable.h"

namespace {
constexpr const char* kTarget = "fuzz_settings";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    keepFindingStream();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Settings read;
    std::vector<KeptLine> kept;
    const SettingsRead result = parseSettings(text, read, kept);
    if (!read.keys.consistent())
        finding(kTarget, "the keys read share a key or hold a reserved one");
    if (read.skill < 0 || read.skill >= SkillTable::kCount ||
        read.playerName.size() > size_t(kPlayerNameLength) || read.sound.effects < 0 ||
        read.sound.effects > 100 || read.sound.music < 0 || read.sound.music > 100 ||
        read.display.width < kWindowWidthRange.low || read.display.height < kWindowHeightRange.low)
        finding(kTarget, "a value out of its range was taken");
    if (result.outcome != SettingsRead::Read && !(read == Settings()))
        finding(kTarget, "an unreadable file did not give the defaults");
    if (result.report("F").find('\n') != std::string::npos)
        finding(kTarget, "the report is not one line");

    Settings again;
    const SettingsRead second = parseSettings(settingsText(read), again);
    if (second.outcome != SettingsRead::Read || !second.problems.empty())
        finding(kTarget,
                "the file the game writes is not read back cleanly: " + second.report("F"));
    if (!(again == read)) finding(kTarget, "the file the game writes reads back as other settings");

    // With the lines it did not take: the same settings, the same file.
    Settings withKept;
    std::vector<KeptLine> keptAgain;
    const std::string written = settingsText(read, kept);
    parseSettings(written, withKept, keptAgain);
    if (!(withKept == read))
        finding(kTarget, "the lines kept change the settings when they are read back");
    if (settingsText(withKept, keptAgain) != written)
        finding(kTarget, "the file written with the lines kept changes when written again");
    return 0;
}
