#pragma once

// What a gamepad gives the game and the menu: the d-pad or the left stick
// pushed one way, and three buttons. Presses only; a held direction is one
// press.
enum class PadButton { Up, Down, Left, Right, A, B, Start };

// The device the player used last: the prompts name its keys or buttons.
enum class InputDevice { Keyboard, Gamepad };
