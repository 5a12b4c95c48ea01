#pragma once

// The arrow keys as the windowing library's special-key codes.
enum SteeringKey {
    STEER_KEY_LEFT = 100,
    STEER_KEY_UP = 101,
    STEER_KEY_RIGHT = 102,
    STEER_KEY_DOWN = 103,
};

enum class Turn { None, Left, Right };

// Which turn an arrow key asks for. In relative input left and right turn the snake to its
// own left and right. In classic input, which only applies when the turning angle is 90, an
// arrow names a direction on the floor (up = heading 0, left = 90, down = 180, right = 270)
// and the snake turns towards it only when it is moving at right angles to it. Headings and
// the angle are compared within 0.001. The game asks only while it is not paused.
Turn steeringTurn(int key, bool relativeInput, float heading, float turningAngle);

class Snake;
// Starts the turn that steeringTurn asks for on the snake.
void steer(Snake& snake, int key, bool relativeInput);
