// libFuzzer target: a level file as the game plays it. The bytes are a
// training level: the game loads it (placing the normal items), the scene
// prepares its textures, sky and display lists, and the autopilot plays a few
// hundred frames of it, drawn offscreen with the heads-up display. Whatever
// the level holds, none of it may crash, hang or grow without bound.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "LevelReader.h"

namespace {
ScratchGame* scratch = nullptr;
constexpr int kFrames = 300;  // about five seconds of play
constexpr int kDrawEvery = 50;
constexpr const char* kLevelFile = "../Levels/fuzz.xml";
FuzzGL* gl = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    keepFindingStream();
    scratch = new ScratchGame("fuzz_game");
    gl = new FuzzGL(64, 64);  // the one context of the process, as the game has
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch->enter();
    writeBytes(kLevelFile, std::string(reinterpret_cast<const char*>(data), size));
    std::srand(1);  // the items' places are drawn with rand(): the same ones every run
    FuzzShell shell(gl->width(), gl->height());
    Game& game = *shell.game;
    const bool loaded = game.loadLevelFile(kLevelFile);
    if (loaded != (game.levelReader != nullptr))
        finding("fuzz_game",
                loaded ? "a level loaded without its reader" : "a failed load kept a reader");
    if (!loaded) return 0;
    if (!game.startGame(false))
        finding("fuzz_game", "a loaded level does not start a training game");
    shell.run(kFrames, kDrawEvery);
    shell.draw();
    return 0;
}
