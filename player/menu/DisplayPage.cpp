#include "MenuPages.h"
#include "Platform.h"

namespace menupages {

MenuPageView display(const MenuContext& c) {
    const DisplayChoice d = c.platform.display();
    MenuPageView page;
    page.under = options;
    page.title = "DISPLAY";
    page.items = {{MenuCommand::FullScreen,
                   std::string("Full screen (F4): ") + (d.fullScreen ? "on" : "off")},
                  {MenuCommand::WindowSize,
                   "Window size: " + std::to_string(d.width) + " x " + std::to_string(d.height)},
                  {MenuCommand::FrameCap,
                   "Frame cap: " + (c.platform.frameCap() > 0
                                        ? std::to_string(c.platform.frameCap()) + " a second"
                                        : std::string("none"))},
                  backToOptionsItem()};
    return page;
}

}  // namespace menupages
