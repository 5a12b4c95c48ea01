// coilquest_player: the game's entry point over freeglut.
//
// Reads the command line and the settings, makes the window, registers the
// shell's callbacks (shell/) and runs the GLUT main loop. Every frame is one
// display callback (shell/ShellFrame.cpp).

#include <GL/freeglut.h>

#include <cstdio>
#include <memory>
#include <string>

#include "shell/Shell.h"

int main(int argc, char** argv) {
    shell = new Shell;
    Shell& s = *shell;
    const int optionsResult = parseOptions(argc, argv, s.options);
    if (optionsResult >= 0) return optionsResult;

    s.folders = GameFolders::forThisProgram();
    s.sound = std::make_unique<SdlSoundCues>(s.folders);
    s.gamepad = std::make_unique<Gamepad>();
    s.platform = std::make_unique<GlutPlatform>(s.options.fixedDtMs);
    s.settingsPath = settingsPath(UserFolders::current().configHome);
    const SettingsRead read = readSettings(s.settingsPath, s.fileSettings);
    const std::string report = read.report(s.settingsPath);
    if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
    const DisplayChoice firstDisplay = startDisplay(s.options, s.fileSettings.display);
    s.platform->setDisplayChoice(firstDisplay);

    glutInit(&argc, argv);
    glutInitWindowSize(firstDisplay.width, firstDisplay.height);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Coilquest");
    if (s.platform->fullScreen()) glutFullScreen();
    const bool uncappedRun = s.options.bench || s.options.fixedDtMs > 0;
    s.pacer.maxFps = s.options.maxFps >= 0 ? s.options.maxFps : uncappedRun ? 0 : 60;
    s.platform->setFrameCap(s.pacer.maxFps);
    setSwapInterval(s.pacer.maxFps > 0 ? 1 : 0);

    glutReshapeFunc(reshape);
    glutIdleFunc(idle);
    glutVisibilityFunc(visibility);
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutPassiveMotionFunc(motion);

    initApplication();
    glutMainLoop();
    return 0;
}
