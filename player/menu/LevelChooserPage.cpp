#include <glob.h>

#include <cstring>

#include "Game.h"
#include "MenuPages.h"

namespace menupages {

// Every *.xml file of the game's Levels folder, by its title.
MenuPageView levelChooser(const MenuContext& c) {
    MenuPageView page;
    page.under = mainMenu;
    page.title = "LOAD LEVEL";
    const std::string folder = c.game.folders.levels() + "/";
    // The folder's own name is matched as it is, whatever characters it holds.
    std::string pattern;
    for (char ch : folder) {
        if (std::strchr("*?[\\", ch)) pattern += '\\';
        pattern += ch;
    }
    pattern += "*.xml";
    glob_t found{};
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
        const size_t prefix = folder.size();
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            const std::string name = std::string(found.gl_pathv[i]).substr(prefix);
            page.items.push_back({levelTitle(name), [name](const MenuActionContext& a) {
                                      const std::string path = a.game.folders.levels() + "/" + name;
                                      // An unreadable file has asked the program to end;
                                      // nothing starts then.
                                      if (a.game.loadLevelFile(path.c_str()) &&
                                          a.game.startGame(false))
                                          a.menu.toggleMenu();
                                  }});
            page.levelFileNames.push_back(name);
        }
    }
    globfree(&found);
    page.items.push_back(mainMenuItem());
    return page;
}

}  // namespace menupages
