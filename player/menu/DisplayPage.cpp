/*
 * Builds the display page and the actions of its three choice rows. The page shows the platform's
 * current values; each action reads the current value, works out the next one and hands it back to
 * the platform, so no display state is kept here.
 */
#include <algorithm>

#include "MenuPages.h"
#include "Platform.h"

namespace menupages {

namespace {

void fullScreen(const MenuActionContext& a, int, bool) {
    DisplayChoice d = a.platform.display();
    d.fullScreen = !d.fullScreen;
    a.platform.setDisplay(d);
}

void windowSize(const MenuActionContext& a, int step, bool) {
    DisplayChoice d = a.platform.display();
    const auto sizes = windowSizes(a.platform.desktopWidth(), a.platform.desktopHeight());
    // -1 marks a size missing from the list, such as one not offered for this desktop; the choice
    // then starts at the first entry, whatever the step.
    int at = -1;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == std::make_pair(d.width, d.height)) at = int(i);
    const int n = int(sizes.size());
    // Adding n before the second % keeps a negative step in range: with 3 sizes, at 0 and step -1
    // give (-1 + 3) % 3 = 2, the last.
    at = at < 0 ? 0 : ((at + step) % n + n) % n;
    d.width = sizes[size_t(at)].first;
    d.height = sizes[size_t(at)].second;
    // A size is a window's: choosing one leaves full screen.
    d.fullScreen = false;
    a.platform.setDisplay(d);
}

void frameCap(const MenuActionContext& a, int step, bool) {
    const std::vector<long>& caps = frameCaps();
    const auto found = std::find(caps.begin(), caps.end(), a.platform.frameCap());
    const int n = int(caps.size());
    const int at = found == caps.end() ? 0 : ((int(found - caps.begin()) + step) % n + n) % n;
    a.platform.setFrameCap(caps[size_t(at)]);
}

}  // namespace

MenuPageView display(const MenuContext& c) {
    const DisplayChoice d = c.platform.display();
    MenuPageView page;
    page.under = options;
    page.title = "DISPLAY";
    page.items = {
        MenuItem::choice(std::string("Full screen (F4): ") + (d.fullScreen ? "on" : "off"),
                         fullScreen),
        MenuItem::choice(
            "Window size: " + std::to_string(d.width) + " x " + std::to_string(d.height),
            windowSize),
        MenuItem::choice("Frame cap: " + (c.platform.frameCap() > 0
                                              ? std::to_string(c.platform.frameCap()) + " a second"
                                              : std::string("none")),
                         frameCap),
        backToOptionsItem()};
    return page;
}

}  // namespace menupages
