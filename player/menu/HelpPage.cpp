#include "Game.h"
#include "ItemKinds.h"
#include "MenuPages.h"

namespace menupages {

// The keys as they are bound now, and every special item of the item table
// in the colour it is drawn in.
MenuPageView help(const MenuContext& c) {
    using C = MenuCommand;
    using A = GameAction;
    const KeyBindings& keys = c.game.keys;
    auto names = [&](std::initializer_list<GameAction> actions) {
        std::string text;
        for (GameAction action : actions)
            text += (text.empty() ? "" : " ") + keyName(keys.key(action));
        return text;
    };
    MenuPageView page;
    page.under = mainMenu;
    page.title = kHelpTitle;
    page.items = {
        {C::NoAction, "Steer (Classic): " + names({A::Up, A::Down, A::Left, A::Right})},
        {C::NoAction, "Turn (Relative): " + names({A::TurnLeft, A::TurnRight})},
        {C::NoAction, "Start / pause: " + names({A::Pause})},
        {C::NoAction, "Menu, back: " + names({A::Menu})},
        {C::NoAction, "Follow camera: " + names({A::Camera})},
        {C::NoAction,
         "Free camera: " + names({A::TiltUp, A::TiltDown, A::CameraLeft, A::CameraRight})},
        {C::NoAction, "Mute: " + names({A::Mute})},
        {C::NoAction, "Wireframe F1, full screen F4, quit F10"},
        {C::NoAction, "Gamepad: d-pad or stick steers,"},
        {C::NoAction, "A starts and pauses, B goes back,"},
        {C::NoAction, "Start opens the menu"},
        {C::NoAction, "Special items:"},
    };
    for (const ItemKind& special : specialItemKinds())
        page.items.push_back({C::NoAction, special.help, specialItemColour(special.id)});
    page.items.push_back(mainMenuItem());
    return page;
}

}  // namespace menupages
