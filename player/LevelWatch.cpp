/*
 * Notices when a level file is saved and brings its new text into the game in play. LevelWatch
 * listens to the file's folder and saved() is polled for news; readLevelFileText fetches the text,
 * reloadLevelText puts it into the game, and reloadNotice words the outcome. A reload tries the
 * text in a separate reader, lifts the old snake out of the game's tree and loads the level. It
 * then puts that snake back if its place is free, or lets the level start again.
 */
#include "LevelWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ArcSegment.h"
#include "ForEachNode.h"
#include "Game.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeNode.h"
#include "StraightSegment.h"
#include "Wall.h"

// ---------------------------------------------------------------------------
// The watch

LevelWatch::LevelWatch(const std::string& path) : path_(path) {
    // The folder keeps its slash, so "/one" is split into "/" and "one" instead of leaving an
    // empty folder name.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    // Non-blocking, because saved() reads until nothing is left and would otherwise hang on the
    // last read.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    // The folder, not the file: a save renamed over the file replaces the
    // file watched, and a watch on the old one would see nothing more.
    wd_ = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    if (wd_ < 0) error_ = folder + ": " + std::strerror(errno);
}

LevelWatch::~LevelWatch() {
    if (fd_ >= 0) close(fd_);
}

// Takes in all waiting events, so several saves since the last call give a single true. Without a
// working watch the answer is always false.
bool LevelWatch::saved() {
    if (wd_ < 0) return false;
    bool changed = false;
    // Room for 16 events with the longest names, aligned because the events are read in place.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name_ == event->name) changed = true;
            // len counts the name with its padding, so this step lands on the start of the next
            // event.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}

// `text` is set only on success; an empty file succeeds with an empty text.
bool readLevelFileText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    text = all.str();
    return true;
}

// ---------------------------------------------------------------------------
// Keep or restart

namespace {

// Whether two rectangles of the floor overlap: the separating-axis test on
// the four axes of their sides.
bool rectanglesOverlap(const CollisionRectangle& a, const CollisionRectangle& b) {
    // Half the length of the rectangle's shadow on the axis, which takes axisA and axisB to be
    // unit vectors.
    const auto projection = [](const CollisionRectangle& r, float ax, float az) {
        return std::fabs(r.axisA.x * ax + r.axisA.z * az) * r.halfA +
               std::fabs(r.axisB.x * ax + r.axisB.z * az) * r.halfB;
    };
    for (const Vector3* axis : {&a.axisA, &a.axisB, &b.axisA, &b.axisB}) {
        const float dx = b.centre.x - a.centre.x, dz = b.centre.z - a.centre.z;
        const float apart = std::fabs(dx * axis->x + dz * axis->z);
        // One axis with a gap proves them apart. With half lengths of 1 and 2 along an axis,
        // centres 4 apart are clear (4 > 3), while centres 3 apart touch and count as overlapping
        // there.
        if (apart > projection(a, axis->x, axis->z) + projection(b, axis->x, axis->z)) return false;
    }
    return true;
}

bool snakeTouches(const Snake& snake, const CollisionRectangle& wall) {
    if (snake.headHits(wall)) return true;
    for (const auto& segment : snake.segments) {
        // An arc is tested as one circle of the snake's radius at arcPoint, a straight piece as a
        // rectangle.
        if (segment->isArc()) {
            const Vector3 p = arcPoint(static_cast<const ArcSegment&>(*segment), snake.radius);
            if (circleTouchesRectangle(p.x, p.z, snake.radius, wall)) return true;
        } else if (rectanglesOverlap(
                       straightSegmentRectangle(static_cast<const StraightSegment&>(*segment),
                                                snake.radius),
                       wall)) {
            return true;
        }
    }
    return false;
}

// Takes `node` out of `group`'s children, handing it over.
std::unique_ptr<CSGNode> takeChild(CSGGroup& group, const CSGNode* node) {
    // Only direct children are searched, and a node that is not among them gives null. The loop
    // must end after the erase, which invalidates its iterator.
    for (auto it = group.children.begin(); it != group.children.end(); ++it) {
        if (it->get() != node) continue;
        std::unique_ptr<CSGNode> taken = std::move(*it);
        group.children.erase(it);
        return taken;
    }
    return nullptr;
}

}  // namespace

bool snakePlaceIsFree(const Snake& snake, const LevelReader& level) {
    if (const LevelFloor* floor = level.floor) {
        // The floor is centred on the origin: a Width of 20 allows x from -10 to 10. Only the
        // snake's position is held against it, and a floor without a positive size bounds nothing.
        const float halfW = floor->Width * 0.5f, halfD = floor->Heigth * 0.5f;
        if (floor->Width > 0 && floor->Heigth > 0 &&
            (std::fabs(snake.position.x) > halfW || std::fabs(snake.position.z) > halfD))
            return false;
    }
    if (!level.levelGroup) return true;
    bool free = true;
    forEachNode(*level.levelGroup, [&](CSGNode& node) {
        const Wall* wall = nodeAs<Wall>(node);
        if (!wall) return NodeWalk::Continue;
        const CollisionRectangle r =
            wallRectangle(wall->x, wall->z, wall->width, wall->depth, wall->orientationAngle);
        if (!snakeTouches(snake, r)) return NodeWalk::Continue;
        free = false;
        return NodeWalk::Stop;
    });
    return free;
}

LevelReload reloadLevelText(Game& game, const std::string& name, const std::string& text) {
    LevelReload result;
    {
        // Read once aside first: a text that does not read leaves the game
        // as it was.
        LevelReader trial;
        const LevelLoadResult loaded = trial.loadText(text);
        if (!loaded) {
            // Only the first line of the message is kept, since the notice is a single line.
            std::string said = loaded.messageText();
            const size_t end = said.find('\n');
            if (end != std::string::npos) said.resize(end);
            result.error = said.empty() ? "the level does not read" : said;
            return result;
        }
    }

    // The game as it stands: the snake node is taken out of the old tree.
    std::unique_ptr<CSGNode> oldSnake;
    if (game.levelReader && game.levelReader->levelGroup && game.snake)
        oldSnake = takeChild(*game.levelReader->levelGroup, game.snake);
    game.snake = nullptr;
    // Copied before the load, and put back only when the snake is kept.
    const bool running = game.running, paused = game.paused;
    const std::string message = game.message;
    const Camera camera = game.camera;
    const CameraGlide glide = game.glide;

    if (!game.loadLevelText(name, text)) {
        // Read once already: only a failing allocation gets here.
        result.error = "the level does not read";
        return result;
    }
    LevelReader& level = *game.levelReader;
    // Special items count their times on the game clock, which goes on.
    const float now = game.clockSeconds();
    // An item read with hideTime 0 and a respawn time of 5 into a game at 60 seconds gets hideTime
    // 60, so it stays hidden through 65 instead of coming back at once.
    forEachNode(level.rootGroup, [now](CSGNode& node) {
        if (auto* item = nodeAs<Item>(node); item && item->isSpecial()) item->hideTime += now;
    });

    auto* kept = static_cast<SnakeNode*>(oldSnake.get());
    // The old snake is tested against the new level's floor and walls. A game that is not running,
    // a pending crash or a taken place leads to the restart below, and the old node is freed with
    // oldSnake on return.
    if (running && kept && !game.crashPending && snakePlaceIsFree(kept->snake, level)) {
        // The new level's snake gives way to the one in play.
        takeChild(*level.levelGroup, game.snake);
        // The kept snake takes the turning angle of the new text, so an edit of that setting works
        // without a restart.
        kept->snake.turningAngle = level.gameSettings->snakeTurningAngle;
        // Dropping takeChild's result destroyed the new level's own snake node, so game.snake has
        // to be set again here. The new tree now owns the old node.
        game.snake = static_cast<SnakeNode*>(level.levelGroup->append(std::move(oldSnake)));
        game.placeItems();  // the food clear of the snake where it is
        game.running = running;
        game.paused = paused;
        game.message = message;
        game.camera = camera;
        game.glide = glide;
        result.outcome = LevelReload::SnakeKept;
        return result;
    }
    // A game that was not running just has the new level loaded, and still reports Restarted.
    if (running) game.startGame(false);
    result.outcome = LevelReload::Restarted;
    return result;
}

std::string reloadNotice(const LevelReload& reload) {
    switch (reload.outcome) {
        case LevelReload::SnakeKept:
            return "Level reloaded";
        case LevelReload::Restarted:
            return "Level reloaded: started again (the snake's place is taken)";
        case LevelReload::Unreadable:
            break;
    }
    std::string line = "The saved level does not read, the last good one plays on: " + reload.error;
    constexpr size_t kLongest = 110;
    // Cut to 107 characters and three dots, 110 in all. The fixed words take 59, so a reason of up
    // to 51 characters is shown whole.
    if (line.size() > kLongest) line = line.substr(0, kLongest - 3) + "...";
    return line;
}
