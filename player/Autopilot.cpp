#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "CSGGroup.h"
#include "ForEachNode.h"
#include "Heading.h"
#include "Item.h"
#include "Snake.h"
#include "Wall.h"

namespace {
constexpr float kStep = 0.2f;           // spacing of the tested points along a straight path
constexpr float kArcStep = 0.05f;       // and along a turn, where the head swings
constexpr float kHazardMargin = 0.05f;  // kept between the head and a hazard
// Rival hazards farther than this from the head are not looked at: no path
// the pilot tests gets there.
constexpr float kRivalReach = 16.0f;
// By skill (PilotSkill): how far ahead of a rival's head the way counts as
// taken, how near a rival must be to be cut off, and how far ahead of its
// head the cut is aimed.
constexpr float kHeadWayAhead[3] = {0.5f, 1.5f, 2.5f};
constexpr float kCutOffRange[3] = {0.0f, 4.0f, 7.0f};
constexpr float kCutOffLead[3] = {0.0f, 2.5f, 3.5f};
constexpr float kHeadWayStep = 0.5f;

struct PathPoint {
    Vector3 position;
    float heading;
    float along = 0;  // way from the start of the path
};

// Visits the points of the head's path for a turn now followed by a straight
// run, every kStep up to `reach`, until `visit` returns false. Nothing is
// stored: the autopilot walks thousands of paths a frame.
template <class Visit>
void forEachPathPoint(const Snake& s, const PathPoint& from, Turn turn, float reach,
                      Visit&& visit) {
    Vector3 p = from.position;
    float h = from.heading;
    float travelled = 0;
    if (turn != Turn::None) {
        const float side = turn == Turn::Left ? 1.0f : -1.0f;
        const float rho = s.radius;
        const float arc = rho * s.turningAngle * DEG_TO_RAD;
        const Vector3 d0 = headingDirection(h), n0 = headingLeftNormal(h);
        for (float a = kArcStep; a < arc && a < reach; a += kArcStep) {
            const float phi = a / rho;
            if (!visit(PathPoint{
                    p + d0 * (rho * std::sin(phi)) + n0 * (side * rho * (1 - std::cos(phi))),
                    h + side * phi * RAD_TO_DEG, a}))
                return;
        }
        const float phi = s.turningAngle * DEG_TO_RAD;
        p = p + d0 * (rho * std::sin(phi)) + n0 * (side * rho * (1 - std::cos(phi)));
        h += side * s.turningAngle;
        travelled = arc;
    }
    const Vector3 d = headingDirection(h);
    for (float a = kStep; travelled + a <= reach; a += kStep)
        if (!visit(PathPoint{p + d * a, h, travelled + a})) return;
}

float wrapped(float v, float size) {
    if (!(size > 0) || !std::isfinite(v)) return v;
    // Whole floors taken away at once: far from the floor a step at a time
    // would take as many steps as floors.
    const float half = size / 2;
    if (v < -half || v > half) v -= size * std::round(v / size);
    while (v < -half) v += size;
    while (v > half) v -= size;
    return v;
}

}  // namespace

void Autopilot::collect(CSGGroup& group) {
    forEachNode(std::as_const(group), [this](const CSGNode& node) {
        const int type = node.getType();
        if (type == NODE_WALL) {
            if (auto* w = nodeAs<Wall>(node))
                walls_.push_back(
                    wallRectangle(w->x, w->z, w->width, w->depth, w->orientationAngle));
        } else if (type == NODE_ITEM) {
            const auto* item = nodeAs<Item>(node);
            if (item && item->itemType == ITEM_NORMAL) items_.push_back(Target{item->x, item->z});
        }
    });
}

float Autopilot::clearDistance(const Snake& s, Turn turn, float reach) const {
    return clearDistanceFrom(s, s.position, s.heading, 0, turn, reach);
}

float Autopilot::clearDistanceFrom(const Snake& s, const Vector3& position, float heading,
                                   float already, Turn turn, float reach) const {
    // The head's two inner circles (a crash needs one of them to touch), a
    // little widened, stand for the head.
    const HeadCircle* const circles[2] = {&s.headCircle, &s.snoutCircle};
    float ahead[2], radius[2];
    for (int c = 0; c < 2; ++c) {
        ahead[c] =
            std::hypot(circles[c]->centreX - s.position.x, circles[c]->centreZ - s.position.z);
        radius[c] = circles[c]->radius + kHazardMargin;
    }
    const size_t first = std::min<size_t>(2, s.segments.size());
    // The tail end recedes as far as the head travels (once the body has
    // grown to its length), so a segment that has gone by then no longer
    // counts.
    const float total = bodyLife(s);
    float travelled = already, previous = already;
    // The body's pieces, worked out once for the whole path.
    std::vector<Piece>& pieces = pieces_;
    pieces.clear();
    {
        float fromFront = 0;
        size_t i = 0;
        for (auto it = s.segments.begin(); it != s.segments.end(); ++it, ++i) {
            const BodySegment& seg = **it;
            fromFront += seg.length;
            if (i < first) continue;
            Piece piece{fromFront - seg.length, seg.isArc(), {}, {}};
            if (piece.arc)
                piece.point = arcPoint(static_cast<const ArcSegment&>(seg), s.radius);
            else
                piece.rect =
                    straightSegmentRectangle(static_cast<const StraightSegment&>(seg), s.radius);
            pieces.push_back(piece);
        }
    }
    // Whether the head at (x, z), `travelled` along, with circle c touches a
    // wall or a piece of the body still there by then.
    auto touches = [&](float x, float z, int c) {
        for (const CollisionRectangle& r : walls_)
            if (circleTouchesRectangle(x, z, radius[c], r)) return true;
        const float near = radius[c] + s.radius;
        const auto hits = [&](const Piece& piece) {
            if (!piece.arc) return circleTouchesRectangle(x, z, radius[c], piece.rect);
            const float dx = piece.point.x - x, dz = piece.point.z - z;
            // Not nearer along either axis: not nearer at all.
            return std::fabs(dx) < near && std::fabs(dz) < near && std::hypot(dx, dz) < near;
        };
        for (const Piece& piece : pieces) {
            if (total - piece.before <= travelled) break;  // gone by then
            if (hits(piece)) return true;
        }
        for (const Piece& piece : rivalPieces_)
            if (hits(piece)) return true;
        for (const Circle& h : rivalHeads_) {
            const float reach = radius[c] + h.r, dx = h.x - x, dz = h.z - z;
            if (std::fabs(dx) < reach && std::fabs(dz) < reach && dx * dx + dz * dz < reach * reach)
                return true;
        }
        return false;
    };
    bool blocked = false;
    forEachPathPoint(s, {position, heading, 0}, turn, reach, [&](const PathPoint& pt) {
        previous = travelled;
        travelled = already + pt.along;
        const Vector3 d = headingDirection(pt.heading);
        for (int c = 0; c < 2 && !blocked; ++c)
            blocked = touches(wrapped(pt.position.x + d.x * ahead[c], width_),
                              wrapped(pt.position.z + d.z * ahead[c], heigth_), c);
        return !blocked;
    });
    return blocked ? previous - already : reach;
}

float Autopilot::bodyLife(const Snake& s) {
    float laid = 0;
    for (const auto& seg : s.segments) laid += seg->length;
    return std::max(laid, s.length - s.headLength() - s.tailLength());
}

float Autopilot::arcLength(const Snake& s, Turn turn) {
    return turn == Turn::None ? 0.0f : s.radius * s.turningAngle * DEG_TO_RAD;
}

bool Autopilot::waySafe(const Snake& s, const Vector3& position, float heading, float already,
                        Turn turn, int depth) const {
    const float arc = arcLength(s, turn);
    const float reach = arc + kSafeDistance;
    const float clear = clearDistanceFrom(s, position, heading, already, turn, reach);
    if (clear >= reach) return true;
    if (depth == 0 || clear < arc + kMinimumClear) return false;
    // Not free far enough: safe still when a turn, started somewhere on the
    // free stretch after this way's own turn, gets away in its turn. The
    // latest start first, where most of the free way lies behind.
    Vector3 start = position;
    float h = heading;
    if (turn != Turn::None) {
        const float side = turn == Turn::Left ? 1.0f : -1.0f;
        const float phi = s.turningAngle * DEG_TO_RAD;
        start = start + headingDirection(h) * (s.radius * std::sin(phi)) +
                headingLeftNormal(h) * (side * s.radius * (1 - std::cos(phi)));
        h += side * s.turningAngle;
    }
    const Vector3 d = headingDirection(h);
    const float last = clear - arc - kMinimumClear + kStep;
    for (int k = 0; k < kEscapeStarts; ++k) {
        const float a = last * (kEscapeStarts - k) / kEscapeStarts;
        const Vector3 later = start + d * a;
        for (Turn t : {Turn::Left, Turn::Right})
            if (waySafe(s, later, h, already + arc + a, t, depth - 1)) return true;
    }
    return false;
}

Turn Autopilot::choose(const Snake& s, CSGGroup& levelGroup, float width, float heigth, int dt) {
    if (s.turningLeft || s.turningRight) return Turn::None;
    width_ = width;
    heigth_ = heigth;
    walls_.clear();
    items_.clear();
    collect(levelGroup);
    collectRivalHazards(s);

    // The target: the nearest item (counting the way across the floor's
    // edges), or a farther one after the nearest has long been out of reach.
    const Vector3 headPoint = s.position + headingDirection(s.heading) * s.boundCircle.radius;
    std::vector<std::pair<float, Target>> byDistance;
    for (const Target& t : items_) {
        const float dx = wrapped(t.x - headPoint.x, width), dz = wrapped(t.z - headPoint.z, heigth);
        float d2 = dx * dx + dz * dz;
        // Food a rival's head is nearer to counts as twice as far.
        if (skill_ != PilotSkill::Easy && rivalNearer(t.x, t.z, std::sqrt(d2))) d2 *= 4;
        byDistance.push_back({d2, t});
    }
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    bool haveTarget = !byDistance.empty();
    Target target{0, 0};
    if (cutOffTarget(s, target)) {
        ++cutOffs;
        haveTarget = true;
    } else if (haveTarget) {
        target = byDistance[skip_ % byDistance.size()].second;
        if (target.x != lastTarget_.x || target.z != lastTarget_.z) {
            lastTarget_ = target;
            sinceProgressMs_ = 0;
        }
        sinceProgressMs_ += dt;
        if (sinceProgressMs_ > kGiveUpMs) {
            ++skip_;
            sinceProgressMs_ = 0;
        }
    }

    if (haveTarget) {
        if (++fieldAge_ >= kFieldRefresh || target.x != target_.x || target.z != target_.z) {
            target_ = target;
            buildDistanceField(s, levelGroup, target);
            fieldAge_ = 0;
        }
    }

    const Turn choices[3] = {Turn::None, Turn::Left, Turn::Right};
    bool safe[3];
    float clear[3], score[3];
    for (int c = 0; c < 3; ++c) {
        clear[c] = clearDistance(s, choices[c], kSafeDistance + arcLength(s, choices[c]));
        safe[c] = waySafe(s, s.position, s.heading, 0, choices[c], kEscapeDepth);
        score[c] = 0;
        if (!haveTarget) continue;
        // How near to the target, by the way around obstacles, the path of
        // this choice leads within a short look ahead; a little is added for
        // the way travelled, so nearer gains count more.
        float best = 1e30f;
        forEachPathPoint(
            s, {s.position, s.heading, 0}, choices[c], kLookAhead, [&](const PathPoint& pt) {
                const Vector3 ahead =
                    pt.position + headingDirection(pt.heading) * s.boundCircle.radius;
                best = std::min(best, fieldDistance(ahead.x, ahead.z) + kWayWeight * pt.along);
                return true;
            });
        score[c] = best;
    }

    // Two turns close together bring the head alongside the body it has just
    // laid: after a turn the snake runs straight on for a while if it can.
    const bool justTurned = s.segments.empty() || s.segments.front()->isArc() ||
                            s.segments.front()->length < kRunBetweenTurns * s.turningAngle / 90.0f;
    int pick = -1;
    for (int c = 0; c < (justTurned && safe[0] ? 1 : 3); ++c) {
        if (!safe[c]) continue;
        // Straight on wins unless a turn is clearly better.
        if (pick < 0 || score[c] < score[pick] - 0.05f) pick = c;
    }
    if (pick < 0) {
        ++cornered;
        pick = 0;
        for (int c = 1; c < 3; ++c)
            if (clear[c] > clear[pick]) pick = c;
    }
    return choices[pick];
}

void Autopilot::setRivals(std::vector<const Snake*> rivals, PilotSkill skill) {
    rivals_ = std::move(rivals);
    skill_ = skill;
}

void Autopilot::collectRivalHazards(const Snake& s) {
    rivalPieces_.clear();
    rivalHeads_.clear();
    auto near = [&](float x, float z, float extent) {
        return std::hypot(wrapped(x - s.position.x, width_), wrapped(z - s.position.z, heigth_)) <
               kRivalReach + extent;
    };
    for (const Snake* rival : rivals_) {
        if (!rival || rival == &s) continue;
        for (const auto& segment : rival->segments) {
            const BodySegment& seg = *segment;
            Piece piece{0, seg.isArc(), {}, {}};
            if (piece.arc) {
                piece.point = arcPoint(static_cast<const ArcSegment&>(seg), rival->radius);
                if (!near(piece.point.x, piece.point.z, rival->radius)) continue;
            } else {
                if (!near(seg.endPoint.x, seg.endPoint.z, seg.length + rival->radius)) continue;
                piece.rect = straightSegmentRectangle(static_cast<const StraightSegment&>(seg),
                                                      rival->radius);
            }
            rivalPieces_.push_back(piece);
        }
        // The head and the way just ahead of it.
        const Vector3 d = headingDirection(rival->heading);
        const float ahead = kHeadWayAhead[static_cast<int>(skill_)];
        for (float a = 0; a <= ahead + 1e-3f; a += kHeadWayStep) {
            const float x = wrapped(rival->boundCircle.centreX + d.x * a, width_);
            const float z = wrapped(rival->boundCircle.centreZ + d.z * a, heigth_);
            if (near(x, z, rival->boundCircle.radius))
                rivalHeads_.push_back({x, z, rival->boundCircle.radius});
        }
    }
}

bool Autopilot::rivalNearer(float x, float z, float ours) const {
    for (const Snake* rival : rivals_) {
        if (!rival) continue;
        const Vector3 head =
            rival->position + headingDirection(rival->heading) * rival->boundCircle.radius;
        if (std::hypot(wrapped(x - head.x, width_), wrapped(z - head.z, heigth_)) < ours)
            return true;
    }
    return false;
}

bool Autopilot::cutOffTarget(const Snake& s, Target& target) const {
    const int k = static_cast<int>(skill_);
    if (kCutOffRange[k] <= 0 || !(s.speed > 0)) return false;
    float best = 1e30f;
    for (const Snake* rival : rivals_) {
        if (!rival || rival == &s || !(rival->speed > 0)) continue;
        const float apart = std::hypot(wrapped(rival->position.x - s.position.x, width_),
                                       wrapped(rival->position.z - s.position.z, heigth_));
        if (apart > kCutOffRange[k] || apart >= best) continue;
        const Vector3 p = rival->position + headingDirection(rival->heading) * kCutOffLead[k];
        const float x = wrapped(p.x, width_), z = wrapped(p.z, heigth_);
        const float ours =
            std::hypot(wrapped(x - s.position.x, width_), wrapped(z - s.position.z, heigth_));
        // Only a cut the snake gets to first, with room to spare.
        if (ours / s.speed >= 0.8f * kCutOffLead[k] / rival->speed) continue;
        best = apart;
        target = Target{x, z};
    }
    return best < 1e30f;
}

int Autopilot::cellOf(float x, float z) const {
    if (columns_ <= 0 || rows_ <= 0) return -1;
    int i = static_cast<int>(std::floor((wrapped(x, width_) + width_ / 2) / cell_));
    int k = static_cast<int>(std::floor((wrapped(z, heigth_) + heigth_ / 2) / cell_));
    i = ((i % columns_) + columns_) % columns_;
    k = ((k % rows_) + rows_) % rows_;
    return k * columns_ + i;
}

float Autopilot::fieldDistance(float x, float z) const {
    // Close to the target the straight distance decides, finer than the grid.
    const float direct =
        std::hypot(wrapped(x - target_.x, width_), wrapped(z - target_.z, heigth_));
    if (direct < kNear) return direct;
    const int cell = cellOf(x, z);
    if (cell < 0) return direct;
    return std::max(distance_[cell], direct);
}

void Autopilot::buildDistanceField(const Snake& s, CSGGroup& levelGroup, const Target& target) {
    const float area = std::max(0.0f, width_) * std::max(0.0f, heigth_);
    cell_ = area > kMostCells * kCell * kCell ? std::sqrt(area / kMostCells) : kCell;
    const int columns = std::max(1, static_cast<int>(std::ceil(width_ / cell_)));
    const int rows = std::max(1, static_cast<int>(std::ceil(heigth_ / cell_)));
    const size_t cells = static_cast<size_t>(columns) * rows;
    // Cells the head's bound circle cannot stand on because of a wall; the
    // walls do not move, so this is worked out once per level.
    if (columns != columns_ || rows != rows_ || &levelGroup != fieldGroup_ ||
        walls_.size() != fieldWalls_) {
        columns_ = columns;
        rows_ = rows;
        fieldGroup_ = &levelGroup;
        fieldWalls_ = walls_.size();
        wallCells_.assign(cells, 0);
        for (int k = 0; k < rows; ++k)
            for (int i = 0; i < columns; ++i) {
                const float x = -width_ / 2 + (i + 0.5f) * cell_,
                            z = -heigth_ / 2 + (k + 0.5f) * cell_;
                for (const CollisionRectangle& r : walls_)
                    if (circleTouchesRectangle(x, z, kWallClearance, r)) {
                        wallCells_[static_cast<size_t>(k) * columns + i] = 1;
                        break;
                    }
            }
    }
    blocked_ = wallCells_;
    // The body, but for the piece just behind the head, and for pieces the
    // tail will have left before the head could get there.
    const float keep = s.boundCircle.radius + s.radius + kMargin;
    const float life = bodyLife(s);
    float fromFront = 0;
    size_t n = 0;
    for (auto it = s.segments.begin(); it != s.segments.end(); ++it, ++n) {
        const BodySegment& seg = **it;
        const float left = life - fromFront;  // head travel until the segment is all gone
        fromFront += seg.length;
        if (n < s.firstTestedSegment()) continue;
        Vector3 a = seg.endPoint, b = seg.endPoint;
        if (seg.isArc()) {
            a = b = arcPoint(static_cast<const ArcSegment&>(seg), s.radius);
        } else {
            b = static_cast<const StraightSegment&>(seg).start();
        }
        const float dx = wrapped(a.x - s.position.x, width_),
                    dz = wrapped(a.z - s.position.z, heigth_);
        const float ex = wrapped(b.x - s.position.x, width_),
                    ez = wrapped(b.z - s.position.z, heigth_);
        const float nearest = std::min(std::hypot(dx, dz), std::hypot(ex, ez)) - seg.length;
        if (left < nearest - keep) continue;
        const int steps =
            static_cast<int>(std::ceil((std::hypot(b.x - a.x, b.z - a.z) + 2 * keep) / cell_)) + 1;
        const float minX = std::min(a.x, b.x) - keep, minZ = std::min(a.z, b.z) - keep;
        const float spanX = std::fabs(b.x - a.x) + 2 * keep,
                    spanZ = std::fabs(b.z - a.z) + 2 * keep;
        for (int u = 0; u <= steps && u * cell_ <= spanX + cell_; ++u)
            for (int v = 0; v <= steps && v * cell_ <= spanZ + cell_; ++v) {
                const Vector3 q(minX + u * cell_, 0, minZ + v * cell_);
                // The head meets the body only on the floor: a body that
                // reaches over an edge does not come in at the other.
                if (std::fabs(q.x) > width_ / 2 || std::fabs(q.z) > heigth_ / 2) continue;
                // A cell blocked already (a wall, or a piece of body before)
                // needs no distance.
                const int cell = cellOf(q.x, q.z);
                if (cell < 0 || blocked_[cell]) continue;
                if (distanceToSegment(q, a, b) < keep) blocked_[cell] = 1;
            }
    }
    // Shortest ways from the target over free cells (eight neighbours),
    // across the edges. No step is shorter than a cell, so cells whose
    // distances lie within one cell's length of each other cannot shorten
    // each other's ways: open cells wait in buckets a cell's length wide, and
    // the cells of one bucket are settled in any order. The distances are
    // those a sorted queue gives, bit for bit, at a fraction of its cost.
    distance_.assign(cells, kFar);
    for (std::vector<int>& bucket : open_) bucket.clear();
    auto bucketOf = [this](float d) { return static_cast<size_t>(d / cell_); };
    auto open = [this](size_t bucket, int cell) {
        if (bucket >= open_.size()) open_.resize(bucket + 1);
        open_[bucket].push_back(cell);
    };
    const int seed = cellOf(target.x, target.z);
    distance_[seed] = 0;
    open(0, seed);
    const float diagonal = cell_ * 1.41421356f;
    for (size_t b = 0; b < open_.size(); ++b) {
        // Cells reached from this bucket go to later ones: it does not grow.
        for (size_t e = 0; e < open_[b].size(); ++e) {
            const int cell = open_[b][e];
            const float d = distance_[cell];
            if (bucketOf(d) != b) continue;  // reached by a shorter way since
            const int i = cell % columns_, k = cell / columns_;
            // Away from the edges a neighbour is an offset; at an edge the
            // way wraps to the other side.
            const bool inner = i > 0 && i < columns_ - 1 && k > 0 && k < rows_ - 1;
            for (int dk = -1; dk <= 1; ++dk)
                for (int di = -1; di <= 1; ++di) {
                    if (!di && !dk) continue;
                    const int n = inner ? cell + dk * columns_ + di
                                        : ((k + dk + rows_) % rows_) * columns_ +
                                              (i + di + columns_) % columns_;
                    if (blocked_[n]) continue;
                    const float nd = d + (di && dk ? diagonal : cell_);
                    if (nd < distance_[n]) {
                        distance_[n] = nd;
                        open(bucketOf(nd), n);
                    }
                }
        }
    }
    // Cells that cannot be reached count as far, and farther the farther
    // they lie from the target as the crow flies.
    for (size_t c = 0; c < cells; ++c) {
        if (distance_[c] != kFar) continue;
        const float x = -width_ / 2 + (c % columns_ + 0.5f) * cell_,
                    z = -heigth_ / 2 + (c / columns_ + 0.5f) * cell_;
        distance_[c] =
            kFar + std::hypot(wrapped(x - target.x, width_), wrapped(z - target.z, heigth_));
    }
}
