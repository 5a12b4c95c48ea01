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
    loadSettings();
    DisplayChoice firstDisplay = startDisplay(s.options, s.settings.settings().display);

    glutInit(&argc, argv);
    // A window larger than the screen would open partly off it.
    firstDisplay =
        fitToScreen(firstDisplay, s.platform->desktopWidth(), s.platform->desktopHeight());
    s.platform->setDisplayChoice(firstDisplay);
    glutInitWindowSize(firstDisplay.width, firstDisplay.height);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Coilquest");
    if (s.platform->fullScreen()) glutFullScreen();
    s.pacer.maxFps = startFrameCap(s.options, s.settings.settings().frameCap);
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
