/*
 * Applies a special item's effect to its taker, and moves the item itself between hidden and
 * shown. The item's kind is looked up in a table of functions, which change the snake, lives or
 * timed effects through the references in ItemTaker. stepSpecialItem only updates the item and
 * reports the change; on Taken the caller still has to call applyItemEffect.
 */
#include "ItemEffects.h"

#include "Game.h"
#include "Item.h"
#include "Snake.h"

namespace {

// The design's limits of the snake's speed.
constexpr float kFastest = 7;
constexpr float kSlowest = 1;

void extraLife(const ItemTaker& taker, const Item&) {
    taker.lives += 1;
}

// A second spell replaces the time left of the first.
void noGrowth(const ItemTaker& taker, const Item& item) {
    taker.effectSeconds[size_t(itemKindIndex(ITEM_NO_GROWTH))] = item.amount;
}

void shorter(const ItemTaker& taker, const Item& item) {
    Snake& snake = taker.snake;
    snake.length -= item.amount;
    if (snake.length < taker.minimumLength) snake.length = taker.minimumLength;
}

void faster(const ItemTaker& taker, const Item& item) {
    Snake& snake = taker.snake;
    snake.speed += item.amount;
    if (snake.speed > kFastest) snake.speed = kFastest;
}

void slower(const ItemTaker& taker, const Item& item) {
    Snake& snake = taker.snake;
    snake.speed -= item.amount;
    if (snake.speed < kSlowest) snake.speed = kSlowest;
}

using Effect = void (*)(const ItemTaker&, const Item&);
// A kind without a row here has no effect: applyItemEffect and hasItemEffect then answer false.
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

bool applyItemEffect(const ItemTaker& taker, const Item& item) {
    const Effect apply = effectOf(item.itemType);
    if (!apply) return false;
    apply(taker, item);
    return true;
}

bool applyItemEffect(Game& game, Snake& snake, const Item& item) {
    return applyItemEffect(ItemTaker{snake, game.lives, game.effectSeconds, game.minimumLength},
                           item);
}

bool hasItemEffect(int kind) {
    return effectOf(kind) != nullptr;
}

SpecialItemChange stepSpecialItem(Item& item, float t, const std::function<bool()>& covered,
                                  const std::function<bool()>& taken) {
    if (!item.visible) {
        // Hidden at 10 with a respawn time of 5, the item stays hidden through 15 and may return
        // in the first later frame. Only then is covered() asked.
        if (item.hideTime + item.respawnTime >= t) return SpecialItemChange::None;
        if (covered()) {
            item.hideTime = t;
            return SpecialItemChange::None;
        }
        item.visible = true;
        item.appearTime = t;
        return SpecialItemChange::Appeared;
    }
    // Taking is tested before the time to live, so a head touching the item in the frame it would
    // expire still gets it.
    if (taken()) {
        item.visible = false;
        item.hideTime = t;
        return SpecialItemChange::Taken;
    }
    if (item.appearTime + item.timeToLive < t) {
        item.visible = false;
        item.hideTime = t;
        return SpecialItemChange::Expired;
    }
    return SpecialItemChange::None;
}
