// The start-up after the window is made.
#include "Shell.h"

namespace {

// Pictures under the game's data folder.
const char* const kFontFile = "Fonts/characters.tga";
const char* const kSnakeSkinFile = "snake_skin/skin_1.jpg";
const char* const kSnakeHeadFile = "snake_skin/snake_head_sharpened.jpg";
const char* const kSplashFile = "Textures/Player Interface/splash.bmp";

void drawRasterCharacter(int code) {
    glutBitmapCharacter(GLUT_BITMAP_9_BY_15, code);
}

}  // namespace

// Needs a current GL context, since textures are loaded here. The game is built on the sound, and
// the menu on the game, the platform and the sound, so their order is fixed.
void initApplication() {
    Shell& s = *shell;
    s.font.screen = s.platform.get();
    s.font.rasterCharacter = drawRasterCharacter;
    setGlyphPicture(loadTexture(s.folders.data(kFontFile), TextureSampling::Linear), s.font, 16);

    s.scene = std::make_unique<GameScene>();
    s.scene->loadSnakeTextures(s.folders.data(kSnakeSkinFile), s.folders.data(kSnakeHeadFile));
    s.splash = loadTexture(s.folders.data(kSplashFile), TextureSampling::Mipmapped);

    s.sound->play(Cue::Startup);

    s.game = std::make_unique<Game>(*s.sound, s.folders);
    s.menu = std::make_unique<Menu>(*s.game, *s.platform, *s.sound);
    // Only a request: the program ends at the next quitIfRequested, once the menu call that raised
    // it has returned.
    s.menu->quitAction = [] { shell->platform->quit(0); };
    s.menu->settingsChanged = [] { shell->settings.markChanged(); };
    // The banner keeps the picture's own proportions.
    s.menu->setBannerAspect(0);
    if (s.splash != 0) {
        GLint pictureWidth = 0, pictureHeight = 0;
        glBindTexture(GL_TEXTURE_2D, s.splash);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pictureWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &pictureHeight);
        glBindTexture(GL_TEXTURE_2D, 0);
        // A picture of 600 by 150 gives 4; with no texture or an empty one the 0 set above stays.
        if (pictureWidth > 0 && pictureHeight > 0)
            s.menu->setBannerAspect(float(pictureWidth) / float(pictureHeight));
    }
    s.scene->drawHud = [](const Game& game) { drawHud(game, shell->font, shell->menu->device()); };
    s.game->autopilot = s.options.autopilot;
    applySettings(liveSettings(), s.settings.settings());
    s.menu->setSettingsFile(s.settings.path(), s.settings.problem());
    // Comes after applySettings, so nothing applied from the file can replace a name given on the
    // command line.
    if (!s.options.name.empty()) s.game->playerName = s.options.name.substr(0, kPlayerNameLength);
    // The baseline keepSettings compares with later; taken here, it already holds the command
    // line's name.
    s.lastSeen = currentSettings();

    // A game asked for on the command line starts at once, without the menu.
    if (!s.options.level.empty() || s.options.campaign) {
        const auto loadStart = BenchTimes::Clock::now();
        bool started = false;
        // With both options given the campaign wins and the level file is not read.
        if (s.options.campaign) {
            started = s.game->startGame(true);
        } else if (s.game->loadLevelFile(s.options.level.c_str())) {
            started = s.game->startGame(false);
        }
        // A LevelUnreadable event requests exit code 1 here. The call also prepares the scene, so
        // loadMs includes that work.
        routeGameEvents();
        s.bench.loadMs = BenchTimes::since(loadStart);
        quitIfRequested();
        if (!started) quitProgram(1);
        if (s.options.watch) startLevelWatch();
        s.platform->showCursor(false);
        return;
    }
    s.menu->toggleMenu();
}
