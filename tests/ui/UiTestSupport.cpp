/*
 * Builds the throwaway directory tree the menu tests run on, and works a Menu by the key presses a
 * player would make. A test writes its level and score files into the tree before it creates the
 * Game, which reads them from there.
 */
#include "UiTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "menu/MenuPages.h"

WorkTree::WorkTree() {
    // mkdtemp writes the unique name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/cq_ui_XXXXXX";
    const char* made = mkdtemp(pattern);
    // With an empty root_ the directories below would be made at the filesystem's root.
    if (!made) std::abort();
    root_ = made;
    for (const char* dir : {"/bin", "/Levels", "/data"}) mkdir((root_ + dir).c_str(), 0755);
}

WorkTree::~WorkTree() {
    std::error_code ignored;
    // Given an error_code, a failed removal does not throw, which in a destructor would end the
    // program.
    std::filesystem::remove_all(root_, ignored);
}

void WorkTree::write(const std::string& relativePath, const std::string& content) const {
    const std::string path = root_ + "/" + relativePath;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // Written by size, so zero bytes in binary content such as a score table are kept.
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

bool WorkTree::exists(const std::string& relativePath) const {
    return std::filesystem::exists(root_ + "/" + relativePath);
}

void choose(Menu& menu, const std::string& text) {
    for (size_t i = 0; i < menu.items().size(); ++i)
        if (menu.items()[i].text.rfind(text, 0) == 0) {
            menu.select(int(i));
            menu.menuKeyPressed(menukeys::kEnter);
            // Enter may have changed the page, so the loop must not go on over its items.
            return;
        }
    ADD_FAILURE() << "no item \"" << text << "\" on the page \"" << menu.title() << "\"";
}

void changeName(Menu& menu) {
    menu.askName([&menu] { menu.showPage(menupages::options); });
}

std::string levelXml(int floorWidth, int floorHeigth) {
    char text[1024];
    // The text is cut at 1023 characters, so a much longer template needs a larger buffer.
    std::snprintf(
        text, sizeof text,
        "<CSGGroup SaveLightState = \"1\" >\n"
        "<GameSettingsNode\n"
        "  NormalItemsNumber = \"1\" SnakeInitialPosX = \"0.000000\" SnakeInitialPosY = "
        "\"0.000000\" "
        "SnakeInitialPosZ = \"0.000000\" SnakeInitialOrientationAngle = \"0.000000\" "
        "SnakeTurningAngle = \"90.000000\" SnakeInitialLength = \"4.000000\" "
        "SnakeInitialVelocity = \"2.000000\"\n/>\n"
        "<TexturesNode\n  NumTextures = \"0\"\n/>\n"
        "<LevelGroupNode SaveLightState = \"1\" >\n"
        "<LevelFloor\n  Width = \"%d\" Heigth = \"%d\" TextureID = \"0\" TexTX = \"0.000000\" "
        "TexTY = \"0.000000\" TexScaleX = \"1.000000\" TexScaleY = \"1.000000\" "
        "TexRotationAngleDeg = \"0.000000\"\n/>\n"
        "</LevelGroupNode>\n"
        "</CSGGroup>\n",
        floorWidth, floorHeigth);
    return text;
}
