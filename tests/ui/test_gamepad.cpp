// A gamepad plugged in while the game runs, made with SDL's virtual joystick
// (no hardware): its presses move through the menus, type a name, start a
// level and steer the snake, over a real Game and Menu without a window.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "Gamepad.h"
#include "Menu.h"
#include "MenuLayout.h"
#include "Snake.h"
#include "SoundCues.h"
#include "UiTestSupport.h"

namespace {

class GamepadTest : public MenuFixture<> {
protected:
    std::unique_ptr<Gamepad> pad;
    SDL_Joystick* stick = nullptr;
    int device = -1;

    void SetUp() override {
        pad = std::make_unique<Gamepad>();
        ASSERT_TRUE(pad->available()) << SDL_GetError();
        pad->poll();
        ASSERT_EQ(pad->controllers(), 0);
        // Plugged in after the game started.
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Coilquest test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        pad->poll();
        ASSERT_EQ(pad->controllers(), 1);

        makeGameAndMenu();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pad.reset();
    }
    // Presses and lets go of a button, routing what the pad reports as the
    // shell does; returns the presses reported.
    std::vector<PadButton> press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        std::vector<PadButton> got = pad->poll();
        SDL_JoystickSetVirtualButton(stick, button, 0);
        for (PadButton b : pad->poll()) got.push_back(b);
        for (PadButton b : got) routePadPress(*menu, *game, b);
        return got;
    }
    std::vector<PadButton> moveStick(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(stick, axis, Sint16(value));
        const std::vector<PadButton> got = pad->poll();
        for (PadButton b : got) routePadPress(*menu, *game, b);
        return got;
    }
};

TEST_F(GamepadTest, DrivesTheMenusAndTypesAName) {
    menu->toggleMenu();
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), std::vector<PadButton>{PadButton::Down});
    EXPECT_EQ(menu->selected(), 1);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);  // Options
    EXPECT_EQ(menu->title(), "OPTIONS");
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);  // Sound
    ASSERT_EQ(menu->title(), "SOUND");
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(sound.levels().effects, 70);
    press(SDL_CONTROLLER_BUTTON_B);  // back to Options, then to the main menu
    EXPECT_EQ(menu->title(), "OPTIONS");
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(menu->title(), "MAIN MENU");

    // The name box holds the name: Up turns its last letter D to E then F,
    // Right adds an A, Down turns it back to 9. The hint names the buttons.
    game->playerName = "OLD";
    changeName(*menu);
    EXPECT_EQ(menu->device(), InputDevice::Gamepad);
    for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
                   SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
        press(b);
    EXPECT_EQ(std::string(menu->box().text, 4), "OLF9");
    bool padHint = false;
    for (const TextLine& line : layoutMenu(*menu, 800, 600).lines)
        padHint = padHint || line.text == kNameEntryPadHint;
    EXPECT_TRUE(padHint);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(menu->nameEntry());
    EXPECT_EQ(game->playerName, "OLF9");
}

TEST_F(GamepadTest, PlaysALevelTheDPadAndTheStickSteer) {
    tree.write("Levels/pad.xml", levelXml(40, 40));
    menu->toggleMenu();
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);  // Training
    ASSERT_EQ(menu->title(), "LOAD LEVEL");
    press(SDL_CONTROLLER_BUTTON_A);  // pad.xml
    ASSERT_TRUE(game->running);
    EXPECT_FALSE(menu->shown());
    EXPECT_TRUE(game->paused);
    press(SDL_CONTROLLER_BUTTON_A);  // start
    EXPECT_FALSE(game->paused);

    Snake& snake = *game->snakeBody();
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // Classic input, heading 0: a left turn
    EXPECT_TRUE(snake.turningLeft);
    for (int i = 0; i < 200 && snake.turningLeft; ++i) game->gameStep(16);
    ASSERT_FALSE(snake.turningLeft);

    // The stick: one press per push past the line, none while held. At
    // heading 90 (towards -x), Down on the floor is a left turn.
    EXPECT_EQ(moveStick(SDL_CONTROLLER_AXIS_LEFTY, 30000), std::vector<PadButton>{PadButton::Down});
    EXPECT_TRUE(snake.turningLeft);
    EXPECT_EQ(moveStick(SDL_CONTROLLER_AXIS_LEFTY, 25000), std::vector<PadButton>{});
    EXPECT_EQ(moveStick(SDL_CONTROLLER_AXIS_LEFTY, 0), std::vector<PadButton>{});
    EXPECT_EQ(moveStick(SDL_CONTROLLER_AXIS_LEFTX, -30000),
              std::vector<PadButton>{PadButton::Left});

    press(SDL_CONTROLLER_BUTTON_START);  // the menu over the game
    EXPECT_TRUE(menu->shown());
    EXPECT_EQ(menu->title(), "MAIN MENU");
    press(SDL_CONTROLLER_BUTTON_B);  // back to the game
    EXPECT_FALSE(menu->shown());
    EXPECT_TRUE(game->running);

    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    pad->poll();
    EXPECT_EQ(pad->controllers(), 0);  // unplugged
}

}  // namespace
