// Command-line front end of the procedural painter.
//
//   painter texture NAME OUT.ppm      NAME: stone grass metal wood sand tiles bricks marble missing
//   painter skin OUT.ppm
//   painter head OUT.ppm
//   painter spheremap OUT.ppm
//   painter sky NAME SIZE OUTPREFIX   writes OUTPREFIX_negx.ppm ... OUTPREFIX_posz.ppm
//   painter splash TITLE.pgm SUBTITLE.pgm OUT.ppm
#include "painter.h"

#include <cstdlib>
#include <iostream>

using namespace paint;

// Maps a command word and its argument count to a paint call, then hands the finished image to
// savePPM. No pixels are made here: main picks the picture function, loads the two lettering masks
// for splash, or loops over six faces for sky. The exit status tells a calling script what
// happened: 0 when the command ran through, 2 from usage for a malformed command line, 1 when an
// exception was caught.
static int usage() {
    std::cerr << "usage: painter texture NAME OUT | skin OUT | head OUT | spheremap OUT |"
                 " sky NAME SIZE PREFIX | splash TITLE.pgm SUBTITLE.pgm OUT\n";
    return 2;
}

int main(int argc, char** argv) {
    // The shortest command, skin OUT, makes argc 3, so argv[1] and argv[2] exist from here on; the
    // branches test their exact count before reading further.
    if (argc < 3) return usage();
    std::string cmd = argv[1];
    try {
        if (cmd == "texture" && argc == 4) {
            std::string name = argv[2];
            Image img;
            if (name == "stone")
                img = textureStone();
            else if (name == "grass")
                img = textureGrass();
            else if (name == "metal")
                img = textureMetal();
            else if (name == "wood")
                img = textureWood();
            else if (name == "sand")
                img = textureSand();
            else if (name == "tiles")
                img = textureTiles();
            else if (name == "bricks")
                img = textureBricks();
            else if (name == "marble")
                img = textureMarble();
            else if (name == "missing")
                img = textureMissing();
            else
                return usage();
            savePPM(img, argv[3]);
        } else if (cmd == "skin" && argc == 3) {
            savePPM(snakeSkin(), argv[2]);
        } else if (cmd == "head" && argc == 3) {
            savePPM(snakeHead(), argv[2]);
        } else if (cmd == "spheremap" && argc == 3) {
            savePPM(sphereMap(), argv[2]);
        } else if (cmd == "sky" && argc == 5) {
            // Indexed by the face number given to skyFace, so both must keep the same order: face
            // 2 with prefix sky goes to sky_negy.ppm.
            static const char* suffix[6] = {"_negx", "_posx", "_negy", "_posy", "_negz", "_posz"};
            int size = std::atoi(argv[3]);
            for (int f = 0; f < 6; ++f)
                savePPM(skyFace(argv[2], f, size), std::string(argv[4]) + suffix[f] + ".ppm");
        } else if (cmd == "splash" && argc == 5) {
            savePPM(splash(loadPGM(argv[2]), loadPGM(argv[3])), argv[4]);
        } else {
            // A known command with a wrong argument count also lands here: texture stone without
            // an output has argc 3, not 4.
            return usage();
        }
    } catch (const std::exception& e) {
        std::cerr << "painter: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
