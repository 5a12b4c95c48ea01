// libFuzzer target: the high-score file as the game reads it. The input's
// last four bytes are a campaign's final score, the bytes before them the
// file. The game reads the file, the menu lists and draws the table, the
// score is entered as at a campaign's game over (the table is written back)
// and the menu shows the new row. What the game keeps must be what it wrote:
// the file read again gives the same rows.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "HighScores.h"
#include "menu/MenuPages.h"

namespace {
ScratchGame* scratch = nullptr;
constexpr const char* kTarget = "fuzz_high_scores";
FuzzGL* gl = nullptr;

bool sameRows(const std::list<HighScoreEntry>& a, const std::list<HighScoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (std::memcmp(&*i, &*j, sizeof(HighScoreEntry)) != 0) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    keepFindingStream();
    scratch = new ScratchGame(kTarget);
    gl = new FuzzGL(64, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch->enter();
    FuzzedDataProvider input(data, size);
    const int32_t score = input.ConsumeIntegral<int32_t>();  // the last bytes
    const std::string file = input.ConsumeRemainingBytesAsString();
    const std::string tableFile = GameFolders::workingDirectory().highScores();
    writeBytes(tableFile, file);

    FuzzShell shell(gl->width(), gl->height());
    Game& game = *shell.game;
    if (game.highScores.size() != file.size() / sizeof(HighScoreEntry))
        finding(kTarget, "the table does not hold every whole record of the file");

    Menu& menu = *shell.menu;
    menu.toggleMenu();
    menu.showPage(menupages::highScores);
    if (menu.items().size() != game.highScores.size() + 1)
        finding(kTarget, "the menu does not list every row of the table");
    shell.draw();

    game.campaign = true;
    game.score = score;
    const size_t rowsBefore = game.highScores.size();
    const int row = game.insertHighScore();
    if (row >= 0) {
        shell.menu->gameEvent({GameEventType::HighScoreEntered, row});
        if (row >= int(menu.items().size()))
            finding(kTarget, "the new row is not in the menu's list");
        shell.draw();
    } else if (game.highScores.size() != rowsBefore) {
        finding(kTarget, "a score that does not enter the table changed it");
    }
    if (row >= 0 && !sameRows(readHighScores(tableFile.c_str()), game.highScores))
        finding(kTarget, "the file written does not read back as the table");
    return 0;
}
