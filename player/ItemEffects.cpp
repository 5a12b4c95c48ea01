#include "ItemEffects.h"

#include "Game.h"
#include "Item.h"
#include "Snake.h"

namespace {

// The design's limits of the snake's speed.
constexpr float kFastest = 7;
constexpr float kSlowest = 1;

void extraLife(Game& game, Snake&, const Item&) {
    game.lives += 1;
}

// A second spell replaces the time left of the first.
void noGrowth(Game& game, Snake&, const Item& item) {
    game.effectSecondsOf(ITEM_NO_GROWTH) = item.amount;
}

void shorter(Game& game, Snake& snake, const Item& item) {
    snake.length -= item.amount;
    if (snake.length < game.minimumLength) snake.length = game.minimumLength;
}

void faster(Game&, Snake& snake, const Item& item) {
    snake.speed += item.amount;
    if (snake.speed > kFastest) snake.speed = kFastest;
}

void slower(Game&, Snake& snake, const Item& item) {
    snake.speed -= item.amount;
    if (snake.speed < kSlowest) snake.speed = kSlowest;
}

using Effect = void (*)(Game&, Snake&, const Item&);
const struct {
    int kind;
    Effect apply;
} kEffects[] = {
    {ITEM_LIFE_EXTRA, extraLife},  {ITEM_NO_GROWTH, noGrowth},    {ITEM_DECREASE_LENGTH, shorter},
    {ITEM_INCREASE_SPEED, faster}, {ITEM_DECREASE_SPEED, slower},
};

Effect effectOf(int kind) {
    for (const auto& e : kEffects)
        if (e.kind == kind) return e.apply;
    return nullptr;
}

}  // namespace

bool applyItemEffect(Game& game, Snake& snake, const Item& item) {
    const Effect apply = effectOf(item.itemType);
    if (!apply) return false;
    apply(game, snake, item);
    return true;
}

bool hasItemEffect(int kind) {
    return effectOf(kind) != nullptr;
}
