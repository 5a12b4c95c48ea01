/*
 * Builds the help page: fixed lines of text with key names filled in, then a row for each special
 * item, then the way back to the main menu. The key names are read while the page is built, so a
 * page built before a key changes keeps the old name.
 */
#include "Game.h"
#include "ItemKinds.h"
#include "MenuPages.h"

namespace menupages {

// The keys as they are bound now, and every special item of the item table
// in the colour it is drawn in.
MenuPageView help(const MenuContext& c) {
    using A = GameAction;
    const KeyBindings& keys = c.game.keys;
    // Joins the actions' key names with single spaces, in the order given; the empty test keeps a
    // space from leading the text.
    auto names = [&](std::initializer_list<GameAction> actions) {
        std::string text;
        for (GameAction action : actions)
            text += (text.empty() ? "" : " ") + keyName(keys.key(action));
        return text;
    };
    MenuPageView page;
    page.under = mainMenu;
    page.title = kHelpTitle;
    const std::string texts[] = {
        "Steer (Classic): " + names({A::Up, A::Down, A::Left, A::Right}),
        "Turn (Relative): " + names({A::TurnLeft, A::TurnRight}),
        "Start / pause: " + names({A::Pause}),
        "Menu, back: " + names({A::Menu}),
        "Follow camera: " + names({A::Camera}),
        "Free camera: " + names({A::TiltUp, A::TiltDown, A::CameraLeft, A::CameraRight}),
        "Mute: " + names({A::Mute}),
        "Wireframe F1, full screen F4, quit F10",
        "Gamepad: d-pad or stick steers,",
        "A starts and pauses, B goes back,",
        "Start opens the menu",
        "Special items:",
    };
    for (const std::string& text : texts) page.items.push_back(MenuItem(text));
    for (const ItemKind& special : specialItemKinds())
        page.items.push_back(MenuItem(special.help, specialItemColour(special.id)));
    page.items.push_back(mainMenuItem());
    return page;
}

}  // namespace menupages
