// The level pass of every game frame (walls, the snake's own body, items),
// and item placement (what special items do: ItemEffects.cpp).
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ForEachNode.h"
#include "Game.h"
#include "GameRandom.h"
#include "Item.h"
#include "ItemEffects.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeNode.h"
#include "SoundCues.h"
#include "Wall.h"

namespace {
// The factor 1/32767 as the single-precision constant the placement uses.
constexpr float kRandScale = 3.0518509e-05f;

CollisionRectangle rectangleOf(const Wall& wall) {
    return wallRectangle(wall.x, wall.z, wall.width, wall.depth, wall.orientationAngle);
}

// What may keep an item from a place, gathered in one walk of the field and
// tested for every place a placement draws (nothing in it moves meanwhile).
struct Obstacles {
    std::vector<CollisionRectangle> walls;
    std::vector<const Item*> items;  // in play, the item being placed left out
    std::vector<const Snake*> snakes;
    long nodes = 1;  // the field's nodes and the field itself

    // Whether a wall, an item or a snake covers the item's ball.
    bool cover(const Item& item) const {
        for (const CollisionRectangle& r : walls)
            if (circleTouchesRectangle(item.x, item.z, item.size, r)) return true;
        for (const Item* other : items) {
            const float dx = other->x - item.x, dz = other->z - item.z;
            const float reach = other->size + item.size;
            if (dx * dx + dz * dz < reach * reach) return true;
        }
        for (const Snake* s : snakes)
            if (s->headHits(item.x, item.z, item.size) ||
                s->bodyOverlapsCircle(item.x, item.z, item.size))
                return true;
        return false;
    }
    // Whether a wall comes within `reach` of the item's centre.
    bool wallWithin(const Item& item, float reach) const {
        for (const CollisionRectangle& r : walls)
            if (circleTouchesRectangle(item.x, item.z, reach, r)) return true;
        return false;
    }
};

Obstacles gatherObstacles(const CSGGroup& group, const Item& placed) {
    Obstacles o;
    forEachNode(group, [&](const CSGNode& node) {
        o.nodes += 1;
        if (const auto* wall = nodeAs<Wall>(node))
            o.walls.push_back(rectangleOf(*wall));
        else if (const auto* other = nodeAs<Item>(node)) {
            if (other != &placed && other->knownType()) o.items.push_back(other);
        } else if (const auto* snakeNode = nodeAs<SnakeNode>(node))
            o.snakes.push_back(&snakeNode->snake);
    });
    return o;
}
}  // namespace

bool Game::updateLevelNodes(CSGGroup& group) {
    Snake* s = snakeBody();
    if (!s) return false;
    const NodeWalk walk = forEachNode(group, [&](CSGNode& node) {
        const int type = node.getType();
        if (type == NODE_WALL) {
            const auto* wall = nodeAs<Wall>(node);
            if (wall && s->headHits(rectangleOf(*wall))) {
                sound_.play(Cue::Crash);
                return NodeWalk::Stop;
            }
        } else if (type == NODE_SNAKE) {
            const auto* snakeNode = nodeAs<SnakeNode>(node);
            if (snakeNode && snakeNode->snake.checkSelfCollision()) {
                sound_.play(Cue::Crash);
                return NodeWalk::Stop;
            }
        } else if (type == NODE_ITEM) {
            // An item of a type the game does not know stays out of play.
            auto* item = nodeAs<Item>(node);
            if (!item || !item->knownType()) return NodeWalk::Continue;
            if (item->itemType == ITEM_NORMAL) {
                if (!s->headHits(item->x, item->z, item->size)) return NodeWalk::Continue;
                sound_.play(Cue::NormalItem);
                const SkillRow& row = SkillTable::row(skill);
                if (noGrowthSeconds == 0) s->length += row.growth;
                score += row.points;
                if (campaign) {
                    itemsEaten += 1;
                    if (itemsEaten == goal) levelCompleted();
                }
                placeNormalItem(*item);
                // One normal item a pass: the rest of this group waits for the next frame.
                return NodeWalk::LeaveGroup;
            }
            const SpecialItemChange change = stepSpecialItem(
                *item, clockSeconds(),
                [&] {
                    return s->bodyOverlapsCircle(item->x, item->z, item->size) ||
                           s->headHits(item->x, item->z, item->size);
                },
                [&] { return s->headHits(item->x, item->z, item->size); });
            if (change == SpecialItemChange::Appeared) {
                sound_.play(Cue::SpecialArrives);
            } else if (change == SpecialItemChange::Taken) {
                sound_.play(Cue::SpecialEaten);
                applyItemEffect(*this, *s, *item);
            }
        }
        return NodeWalk::Continue;
    });
    // Only a crash stops the whole walk.
    return walk == NodeWalk::Stop;
}

bool Game::placeNormalItem(Item& item, long* work) {
    const LevelFloor* floor = levelReader ? levelReader->floor : nullptr;
    const float w = floor ? static_cast<float>(floor->Width) : 0.0f;
    const float h = floor ? static_cast<float>(floor->Heigth) : 0.0f;
    // The item's whole ball lies on the floor: its centre is drawn from the
    // floor less a border of the ball's radius (on a floor narrower than the
    // ball, in the middle).
    const float innerW = std::max(0.0f, w - 2 * item.size);
    const float innerH = std::max(0.0f, h - 2 * item.size);
    CSGGroup* group = levelReader ? levelReader->levelGroup : nullptr;
    const Obstacles obstacles = group ? gatherObstacles(*group, item) : Obstacles{};
    // A draw counts as a walk of the field twice (for what covers the place,
    // and for the walls near it), though the walk is made once for all draws.
    const long perAttempt = 2 * obstacles.nodes;
    long ownWork = kPlacementWork;
    long& left = work ? *work : ownWork;
    const long affordable = std::max(1L, left / perAttempt);
    const int attempts = int(std::min<long>(kPlacementAttempts, affordable));
    left = std::max(0L, left - long(attempts) * perAttempt);
    const Snake* s = snakeBody();
    const float crampReach = item.size + 2 * (s ? s->radius : 0.5f);
    bool haveCramped = false;
    float crampedX = 0, crampedZ = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const int r1 = gameRandom();
        item.z = innerH / 2 - r1 * kRandScale * innerH;
        const int r2 = gameRandom();
        item.x = innerW / 2 - r2 * kRandScale * innerW;
        item.y = 0;
        if (!group) return true;
        if (obstacles.cover(item)) continue;
        if (!obstacles.wallWithin(item, crampReach)) return true;
        if (!haveCramped) {
            haveCramped = true;
            crampedX = item.x;
            crampedZ = item.z;
        }
    }
    // A field without room beside its walls anywhere still gets its food
    // where nothing covers it.
    if (!haveCramped) return false;
    item.x = crampedX;
    item.z = crampedZ;
    return true;
}

bool Game::isPlacementBlocked(CSGGroup& group, const Item& item) const {
    return gatherObstacles(group, item).cover(item);
}
