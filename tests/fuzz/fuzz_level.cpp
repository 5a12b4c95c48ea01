// libFuzzer target: a level file as the level library and the level tool
// read it. Both parser entries must agree and a read tree must write a text
// that reads and writes back to the same bytes (checkLevelBytes); a file that
// is not read is an error for the level check, which then checks the tree;
// the level tool reads the same bytes from a file as the text entry does and
// prints its check and its info.
// Drawing the level has the game's and the editor's targets (fuzz_game,
// fuzz_editor): they keep one GL context, where the tool's render makes one
// for every picture, too slow to run for every input.

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelInfo.h"
#include "LevelReader.h"
#include "LevelRoundTrip.h"

namespace {
ScratchGame* scratch = nullptr;
constexpr const char* kTarget = "fuzz_level";
constexpr const char* kLevelFile = "fuzz.xml";
constexpr const char* kScratchFile = "scratch.xml";
FILE* devNull = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    keepFindingStream();
    scratch = new ScratchGame(kTarget);
    devNull = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch->enter();
    const std::string problem = checkLevelBytes(data, size, kScratchFile);
    if (!problem.empty()) finding(kTarget, problem);

    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelReader reader;
    const LevelLoadResult load = reader.loadText(text);
    if (!load && !hasErrors(checkLoad(load)))
        finding(kTarget, "the check of a failed load finds no error");
    if (load) checkLevel(reader, "");

    // The level tool, as `check`, `info` and `render` run it.
    writeBytes(kLevelFile, text);
    const LoadedLevel loaded = loadLevel(kLevelFile);
    if (bool(loaded.load) != bool(load))
        finding(kTarget, "the tool's file reading and the text entry disagree");
    checkLevel(loaded);
    if (!loaded.reader) return 0;  // the tool stops at an unreadable file
    printLevelInfo(devNull, kLevelFile, loaded);
    return 0;
}
