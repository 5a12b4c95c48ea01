#pragma once

// What eating a special item does: one function per kind (ItemKinds.h),
// in ItemEffects.cpp. A timed kind's function starts its effect
// (Game::effectSecondsOf); the game counts it down and the rules and the
// heads-up display read it.

class Game;
class Item;
class Snake;

// Does what eating `item` does to the game and its snake. False (and
// nothing done) for a kind without an effect.
bool applyItemEffect(Game& game, Snake& snake, const Item& item);
// Whether eating an item of ItemTypeID `kind` does something.
bool hasItemEffect(int kind);
