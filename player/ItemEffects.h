#pragma once

#include <functional>
#include <vector>

// What eating a special item does: one function per kind (ItemKinds.h),
// in ItemEffects.cpp. A timed kind's function starts its effect on its
// taker's clock of effects; the game counts it down and the rules and the
// heads-up display read it.

class Game;
class Item;
class Snake;

// Whom an item acts on: the snake that took it, the lives and the timed
// effects it counts on (one game's, or one rival's in a versus match), and
// the shortest the snake may become.
struct ItemTaker {
    Snake& snake;
    int& lives;
    std::vector<float>& effectSeconds;  // by the kind's place in itemKinds()
    float minimumLength;
};

// Does what eating `item` does to its taker. False (and nothing done) for a
// kind without an effect.
bool applyItemEffect(const ItemTaker& taker, const Item& item);
// The same for the one-snake game: its snake, lives and timed effects.
bool applyItemEffect(Game& game, Snake& snake, const Item& item);
// Whether eating an item of ItemTypeID `kind` does something.
bool hasItemEffect(int kind);

// What became of a special item in one frame of the level pass.
enum class SpecialItemChange { None, Appeared, Taken, Expired };
// One frame of a special item's life at game time `t` (seconds): a hidden
// item comes back after its respawn time unless `covered()` (a snake lies on
// it; then it waits a respawn time more), a shown one is taken when
// `taken()` (a head touches it) or goes after its time to live. The caller
// plays the sound and, for Taken, applies the effect.
SpecialItemChange stepSpecialItem(Item& item, float t, const std::function<bool()>& covered,
                                  const std::function<bool()>& taken);
