/*
 * Checks the triangle meshes and shadow shapes of the snake's arcs, straights, head and tail
 * against values worked out here from plain geometry. Vertices lie in rings of ten, one ring after
 * another, so vertex k of ring r is at index r * 10 + k, and the tests lean on that layout. The
 * earlier tests take one piece at a time in its own local frame. The last two go across pieces:
 * one checks winding and end normals, the other steers a whole snake and compares neighbouring
 * rings in world space after each frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SnakeTestSupport.h"

namespace {

constexpr float PI = 3.14159265358979f;
// Serves as the tube's radius and as the arcs' turn radius. With the two equal, the inner side of
// a bent tube shrinks to the turn centre, so an arc has vertices that coincide and triangles of no
// area.
constexpr float R = 0.5f;

// The result is not normalised: its length is twice the triangle's area, which lets the face test
// tell collapsed triangles from real ones.
Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The mean of evenly spaced vertices is the ring's centre, for a circle as for an ellipse, so no
// vertex has to be singled out. A ring collapsed to a point gives that point.
Vector3 ringCentroid(const std::vector<MeshVertex>& v, int ring, int sides) {
    Vector3 c;
    for (int k = 0; k < sides; ++k) c += v[size_t(ring * sides + k)].position;
    return c * (1.0f / float(sides));
}

// An arc that has swept `sweep` degrees, its mesh built.
std::unique_ptr<ArcSegment> makeArc(float sweep) {
    // The limit of 90 degrees only picks the side here. Sweep and length are written straight into
    // the arc, which makes a sweep of 100 possible, and they have to agree before updateMesh runs:
    // the tests expect ring positions from the one and the texture step from the other.
    auto arc = std::make_unique<ArcSegment>(Vector3(), 0.0f, sweep >= 0.0f ? 90.0f : -90.0f);
    arc->sweep = sweep;
    arc->length = R * std::fabs(sweep) * PI / 180.0f;
    arc->updateMesh();
    return arc;
}

// --- Arcs -----------------------------------------------------------------------------------

TEST(ArcMesh, RingsEveryEighteenDegreesAndOneAtTheEnd) {
    struct Case {
        float sweep;
        // ringCount is the number of bands that get triangles, rings the number of vertex rings.
        // For 100 degrees there are five full bands and one of 10 degrees, hence 6 and 7. A
        // leftover of 0.000002 degrees still gets its closing ring but no triangles, while one of
        // 0.001 degrees gets a band of its own.
        int ringCount, rings;
    };
    const Case cases[] = {
        {90.0f, 5, 6},
        {100.0f, 6, 7},
        {-90.0f, 5, 6},
        {-100.0f, 6, 7},
        {18.0f, 1, 2},
        {10.0f, 1, 2},
        {18.000002f, 1, 3},  // sliver band left out
        {36.001f, 3, 4},
        // Below the sliver threshold of a first band: one band all the same.
        {0.0001f, 1, 2},
        {-0.00015f, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        const auto arc = makeArc(c.sweep);
        EXPECT_EQ(arc->ringCount, c.ringCount);
        // Ten vertices to a ring and two triangles to each of a band's ten sides. The vertex check
        // is fatal because the loops below index by these counts.
        ASSERT_EQ(arc->vertices.size(), size_t(c.rings * 10));
        EXPECT_EQ(arc->triangles.size(), size_t(c.ringCount * 20));
        EXPECT_EQ(arc->shadowOutline.size(), size_t(1 + c.rings));

        const float side = c.sweep > 0.0f ? 1.0f : -1.0f;
        const float phi = std::fabs(c.sweep);
        // The texture coordinate s grows by one fixed step per ring, however short the last band
        // is. At 90 degrees the length is 0.7854, so the step is 0.3 * 0.7854 / 5 = 0.0471 and the
        // last ring reaches 0.2356, or 0.3 per unit of length.
        const float sigma = 0.3f * arc->length / float(c.ringCount);
        for (int j = 0; j < c.rings; ++j) {
            // Ring j is a circle of the tube radius around the turn circle's point at F.
            const float F = std::min(18.0f * float(j), phi);
            // The origin is the turn centre and F runs back from the arc's head end. The last ring
            // stops at the sweep itself: for 100 degrees, ring 6 sits at 100 and not at 108. Left
            // arcs lie on the +x side, right arcs on the -x side.
            const Vector3 centre(side * R * std::cos(F * PI / 180.0f), 0.0f,
                                 R * std::sin(F * PI / 180.0f));
            EXPECT_VEC_NEAR(ringCentroid(arc->vertices, j, 10), centre, 1e-5f);
            for (int k = 0; k < 10; ++k) {
                const MeshVertex& v = arc->vertices[size_t(j * 10 + k)];
                // Where triangles collapse, a normal can come out as a zero vector, and dividing
                // that by its length would give NaN. The normals are not compared with anything
                // else in this test.
                for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                                v.normal.z, v.s, v.t})
                    ASSERT_TRUE(std::isfinite(f)) << "ring " << j << " side " << k;
                EXPECT_NEAR(distance(v.position, centre), R, 1e-5f);
                EXPECT_NEAR(v.s, float(j) * sigma, 1e-6f);
                EXPECT_FLOAT_EQ(v.t, -float(k) / 10.0f);
            }
            // The fan's outer point of the ring: radius rho + R at F.
            const Vector3& outer = arc->shadowOutline[size_t(j + 1)];
            // Doubling the ring's centre gives the outer point because both radii are 0.5: the
            // point lies 0.5 + 0.5 = 1 from the turn centre.
            EXPECT_VEC_NEAR(outer, Vector3(centre.x * 2.0f, -0.99f * R, centre.z * 2.0f), 1e-5f);
        }
        EXPECT_VEC_NEAR(arc->shadowOutline[0], Vector3(0, -0.99f * R, 0), 0.0f);
    }
}

TEST(ArcMesh, MarkerArcHasOnlyTheFanCentre) {
    // No updateMesh call follows, so the constructor alone has to leave the arc in this state.
    ArcSegment marker(Vector3(1, 2, 3), 45.0f, 0.0f);
    EXPECT_TRUE(marker.vertices.empty());
    EXPECT_TRUE(marker.triangles.empty());
    ASSERT_EQ(marker.shadowOutline.size(), 1u);
    // An arc cut back to nothing at the tail loses its mesh the same way.
    auto arc = makeArc(90.0f);
    arc->setLength(0.0f);
    arc->updateMesh();
    EXPECT_TRUE(arc->vertices.empty());
    EXPECT_EQ(arc->shadowOutline.size(), 1u);
}

// --- Straights ------------------------------------------------------------------------------

TEST(StraightMesh, TwoRingsAndGrowingMovesOnlyTheFarRing) {
    // The end point and the heading do not show up in the expected positions, since vertices are
    // local: ring 0 at z = 0, ring 1 at z = length. The constructor has to build the mesh, as
    // nothing else is called before the checks.
    StraightSegment straight(Vector3(1, 0, 1), 30.0f, 1.0f);
    ASSERT_EQ(straight.vertices.size(), 20u);
    EXPECT_EQ(straight.triangles.size(), 20u);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 10; ++k) {
            const MeshVertex& v = straight.vertices[size_t(r * 10 + k)];
            const float a = float(k) * 36.0f * PI / 180.0f;
            // The sine is negated, so the vertices go downwards first: k = 1, at 36 degrees, is at
            // (0.405, -0.294).
            EXPECT_VEC_NEAR(v.position, Vector3(R * std::cos(a), -R * std::sin(a), float(r)),
                            1e-6f);
            EXPECT_VEC_NEAR(v.normal, Vector3(std::cos(a), -std::sin(a), 0), 1e-6f);
            EXPECT_FLOAT_EQ(v.s, 0.3f * float(r));
            EXPECT_FLOAT_EQ(v.t, -float(k) / 10.0f);
        }

    // This has to be a copy, because updateMesh changes the segment's own vertices. The
    // comparisons below are exact: growing may rewrite z and s of the far ring, here s from 0.3 to
    // 0.75, and must leave the other compared values as they were.
    const std::vector<MeshVertex> before = straight.vertices;
    straight.setLength(2.5f);
    straight.updateMesh();
    for (size_t i = 0; i < 20; ++i) {
        const MeshVertex& now = straight.vertices[i];
        const MeshVertex& was = before[i];
        const bool far = i >= 10;
        EXPECT_EQ(now.position.x, was.position.x);
        EXPECT_EQ(now.position.y, was.position.y);
        EXPECT_EQ(now.position.z, far ? 2.5f : was.position.z);
        EXPECT_EQ(now.s, far ? 0.3f * 2.5f : was.s);
        EXPECT_EQ(now.t, was.t);
        EXPECT_EQ(now.normal.x, was.normal.x);
    }
}

// --- Head and tail --------------------------------------------------------------------------

TEST(HeadMesh, RingsWidenBehindTheEyesAndNarrowToTheSnout) {
    SnakeHead head(R);
    head.buildMesh();
    ASSERT_EQ(head.vertices.size(), 120u);  // 11 rings and the tip
    EXPECT_EQ(head.triangles.size(), 11u * 20u);
    ASSERT_EQ(head.shadowStrip.size(), 22u);
    struct Ring {
        int i;
        float a, b, e;
    };
    // The tip lies a third of a step beyond the last ring: ten steps of 0.1452 and one of 0.0484
    // add up to the head's length of 1.5.
    const float h = 3.0f * 1.5f / 31.0f;
    // The expected half-axes a and b are rounded to three decimals, so their tolerance is a little
    // over half a unit in the last place.
    for (const Ring& ring : {Ring{0, 0.5f, 0.5f, 0.0f}, Ring{4, 0.628f, 0.518f, -0.17f},
                             Ring{10, 0.238f, 0.152f, 0.1f}}) {
        SCOPED_TRACE(ring.i);
        const MeshVertex* v = &head.vertices[size_t(ring.i * 10)];
        // Vertex k at (a cos, b sin + e); k = 2 and 7 are opposite (72 and 252 degrees).
        EXPECT_NEAR(v[0].position.x, ring.a, 6e-4f);
        const float sin72 = std::sin(72.0f * PI / 180.0f);
        // The two vertices are at e + b sin 72 and e - b sin 72, so their difference gives b and
        // their mean gives e.
        EXPECT_NEAR((v[2].position.y - v[7].position.y) / (2.0f * sin72), ring.b, 6e-4f);
        EXPECT_NEAR((v[2].position.y + v[7].position.y) / 2.0f, ring.e, 1e-5f);
        EXPECT_NEAR(v[0].position.z, float(ring.i) * h, 1e-6f);
        EXPECT_FLOAT_EQ(v[3].s, 1.0f - float(ring.i) / 11.0f);
        EXPECT_FLOAT_EQ(v[3].t, 0.25f - 0.3f);
        // Vertex 0 is at angle 0, so its x is the ring's half-width. The height is +0.99 R here
        // but -0.99 R on arcs and tail, because the head's local y and z point the opposite way to
        // theirs. That is also how the head's +sin rings meet the body's -sin rings.
        EXPECT_VEC_NEAR(head.shadowStrip[size_t(2 * ring.i)],
                        Vector3(-v[0].position.x, 0.99f * R, v[0].position.z), 1e-6f);
        EXPECT_VEC_NEAR(head.shadowStrip[size_t(2 * ring.i + 1)],
                        Vector3(v[0].position.x, 0.99f * R, v[0].position.z), 1e-6f);
    }
    const float e10 = (head.vertices[102].position.y + head.vertices[107].position.y) / 2.0f;
    for (int k = 0; k < 10; ++k) {
        // The tip is stored as a whole ring of ten vertices at one point. Its height is taken from
        // the centre of ring 10: 0.1 - 0.166 * 0.5 = 0.017.
        const MeshVertex& tip = head.vertices[size_t(110 + k)];
        EXPECT_VEC_NEAR(tip.position, Vector3(0, e10 - 0.166f * R, 1.5f), 1e-6f);
        EXPECT_FLOAT_EQ(tip.s, 0.0f);
    }
}

TEST(TailMesh, RingsTaperToAPointRestingOnTheFloor) {
    // The last argument is the ring spacing, so six rings span 5 * 0.3 = 1.5.
    SnakeTail tail(Vector3(), 0.0f, R, 0.3f);
    tail.buildMesh();
    ASSERT_EQ(tail.vertices.size(), 60u);
    EXPECT_EQ(tail.triangles.size(), 100u);
    // As the radius shrinks, the ring's centre has to sink to keep its lowest point at -R: ring 2,
    // of radius 0.4, is centred at y = -0.1.
    const float radii[6] = {0.5f, 0.475f, 0.4f, 0.8f / 3.0f, 0.4f / 3.0f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Vector3 c = ringCentroid(tail.vertices, i, 10);
        float lowest = 1.0f;
        for (int k = 0; k < 10; ++k) {
            const MeshVertex& v = tail.vertices[size_t(i * 10 + k)];
            EXPECT_NEAR(distance(v.position, c), radii[i], 1e-5f);
            EXPECT_NEAR(v.position.z, 0.3f * float(i), 1e-6f);
            EXPECT_NEAR(v.s, 0.09f * float(i), 1e-6f);
            EXPECT_FLOAT_EQ(v.t, -float(k) / 10.0f);
            lowest = std::min(lowest, v.position.y);
        }
        // The ring's lowest point (k = 2 and 3 straddle it, so use the centre) is on y = -R.
        EXPECT_NEAR(c.y - radii[i], -R, 1e-5f);
        EXPECT_GE(lowest, -R - 1e-6f);
    }
    // Shadow strip: the centre, both sides of rings 0 to 4, one point for the tip.
    ASSERT_EQ(tail.shadowStrip.size(), 12u);
    EXPECT_VEC_NEAR(tail.shadowStrip[0], Vector3(0, -0.99f * R, 0), 0.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_VEC_NEAR(tail.shadowStrip[size_t(1 + 2 * i)],
                        Vector3(-radii[i], -0.99f * R, 0.3f * float(i)), 1e-5f);
        EXPECT_VEC_NEAR(tail.shadowStrip[size_t(2 + 2 * i)],
                        Vector3(radii[i], -0.99f * R, 0.3f * float(i)), 1e-5f);
    }
    EXPECT_VEC_NEAR(tail.shadowStrip[11], Vector3(0, -0.99f * R, 1.5f), 1e-5f);
}

// --- Every mesh -----------------------------------------------------------------------------

struct NamedMesh {
    std::string name;
    // These pointers own nothing, so the meshes they refer to must outlive the table.
    const std::vector<MeshVertex>* vertices;
    const std::vector<MeshTriangle>* triangles;
    int rings;  // rings that carry triangles
};

TEST(SnakeMeshes, FacesPointOutwardsAndEndRingsHaveRadialNormals) {
    SnakeHead head(R);
    head.buildMesh();
    SnakeTail tail(Vector3(), 0.0f, R, 0.3f);
    tail.buildMesh();
    StraightSegment straight(Vector3(), 0.0f, 1.7f);
    const auto left = makeArc(90.0f), right = makeArc(-100.0f);
    const NamedMesh meshes[] = {
        {"head", &head.vertices, &head.triangles, 12},
        {"tail", &tail.vertices, &tail.triangles, 6},
        {"straight", &straight.vertices, &straight.triangles, 2},
        {"left arc", &left->vertices, &left->triangles, 6},
        {"right arc", &right->vertices, &right->triangles, 7},
    };
    for (const NamedMesh& m : meshes) {
        SCOPED_TRACE(m.name);
        const auto& v = *m.vertices;
        int faces = 0;
        for (const MeshTriangle& tri : *m.triangles) {
            const Vector3& p0 = v[size_t(tri.v[0])].position;
            // Comparing with the cross product ties the stored normal to the vertex order. Without
            // it, a triangle wound the wrong way could pass with a normal that points outwards.
            const Vector3 expected =
                cross(v[size_t(tri.v[1])].position - p0, v[size_t(tri.v[2])].position - p0);
            EXPECT_VEC_NEAR(tri.normal, expected, 1e-6f);
            // A squared length below 1e-12 is a cross product shorter than 1e-6, too small to have
            // a meaningful direction.
            if (tri.normal.dot(tri.normal) < 1e-12f) continue;  // collapsed at the tip or axis
            int lo = tri.v[0] / 10, hi = lo;
            Vector3 centroid;
            for (int i : tri.v) {
                lo = std::min(lo, i / 10);
                hi = std::max(hi, i / 10);
                centroid += v[size_t(i)].position * (1.0f / 3.0f);
            }
            // The lowest and highest ring of the triangle bound its band. Halfway between their
            // centres is a point on the tube's axis, and an outward normal points the same way as
            // the line from there to the triangle's centroid.
            const Vector3 axis = (ringCentroid(v, lo, 10) + ringCentroid(v, hi, 10)) * 0.5f;
            EXPECT_GT(tri.normal.dot(centroid - axis), 0.0f);
            ++faces;
        }
        // Fails if the skip above drops all the triangles, since the loop would then have proved
        // nothing.
        EXPECT_GT(faces, 0);
        // The first ring, and the last for straights and arcs, meet their neighbours with
        // unit normals straight out from the ring's centre.
        std::vector<int> ends = {0};
        // Head and tail close to a point at their other end, so just their ring 0 joins a
        // neighbour.
        if (m.name == "straight" || m.name.find("arc") != std::string::npos)
            ends.push_back(int(v.size() / 10) - 1);
        for (int ring : ends) {
            const Vector3 c = ringCentroid(v, ring, 10);
            for (int k = 0; k < 10; ++k) {
                const MeshVertex& mv = v[size_t(ring * 10 + k)];
                const Vector3 out = mv.position - c;
                EXPECT_VEC_NEAR(mv.normal, out * (1.0f / std::sqrt(out.dot(out))), 1e-5f);
            }
        }
    }
}

// Every ring of the world-space mesh of each piece, from head to tail.
struct Piece {
    std::string name;
    // Ring 0 is the neck on the head and the end nearer the head on the other pieces. Head and
    // tail leave lastRing empty because nothing joins them there.
    std::vector<Vector3> firstRing, lastRing;
};

std::vector<Vector3> worldRing(const std::vector<MeshVertex>& v, int ring, const LocalFrame& f) {
    std::vector<Vector3> out;
    for (int k = 0; k < 10; ++k) out.push_back(f.toWorld(v[size_t(ring * 10 + k)].position));
    return out;
}

// The chain runs from the newest segment at the head to the oldest at the tail, so neighbours in
// the list touch in the world. Leaving out a segment without a mesh makes its two neighbours
// adjacent, and they are then compared directly.
std::vector<Piece> pieces(const Snake& snake) {
    std::vector<Piece> out;
    out.push_back({"head", worldRing(snake.head->vertices, 0, snake.headFrame()), {}});
    for (size_t i = 0; i < snake.segments.size(); ++i) {
        const BodySegment& s = *snake.segments[i];
        if (s.vertices.empty()) continue;  // a marker or an arc cut to nothing
        const int last = int(s.vertices.size() / 10) - 1;
        out.push_back({(s.isArc() ? "arc " : "straight ") + std::to_string(i),
                       worldRing(s.vertices, 0, s.frame()),
                       worldRing(s.vertices, last, s.frame())});
    }
    out.push_back({"tail", worldRing(snake.tail->vertices, 0, snake.tail->frame()), {}});
    return out;
}

TEST(SnakeMeshes, PiecesJoinRingToRingAlongTheWholeSnake) {
    struct Case {
        float angle;
        const char* program;
    };
    for (const Case& c : {Case{90.0f, "2L1L3R1L"}, Case{90.0f, "4R2R1R1"}, Case{45.0f, "2L1L1R3RR"},
                          Case{30.0f, "3RRLL2"}}) {
        SCOPED_TRACE(c.program);
        // The raised, turned and shifted start brings out errors in the world transform. The body
        // is 9 - 1.5 - 1.5 = 6 long, while the first program covers 7 units straight and four arcs
        // of 0.785, about 10.1, so the tail end is also cut back through straights and an arc.
        Snake snake(Vector3(1, 0.25f, -2), 60.0f, c.angle, 9.0f, 3.0f);
        int frame = 0;
        for (const char* p = c.program; *p; ++p) {
            int frames = 0;
            if (*p == 'L') snake.turnLeft();
            if (*p == 'R') snake.turnRight();
            // A digit is a distance in units, at 0.048 per frame and rounded down: '2' gives 41
            // frames. A letter leaves this at 0 and runs until its turn is over, so that the next
            // letter is not ignored as a key pressed during a turn.
            if (*p >= '0' && *p <= '9') frames = int((*p - '0') / (3.0f * 0.016f));
            while (frames-- > 0 || snake.turningLeft || snake.turningRight) {
                snake.advance(16);
                ++frame;
                const std::vector<Piece> ps = pieces(snake);
                for (size_t i = 0; i + 1 < ps.size(); ++i) {
                    // The head's neck meets the front segment's head end; every other joint
                    // is a piece's last ring against the next piece's first ring.
                    const std::vector<Vector3>& a = i == 0 ? ps[0].firstRing : ps[i].lastRing;
                    const std::vector<Vector3>& b = ps[i + 1].firstRing;
                    // Vertex k has to meet vertex k, so a twist between two rings fails even when
                    // their circles coincide.
                    for (int k = 0; k < 10; ++k)
                        ASSERT_LT(distance(a[size_t(k)], b[size_t(k)]), 2e-3f)
                            << "frame " << frame << ": " << ps[i].name << " / " << ps[i + 1].name
                            << " vertex " << k;
                }
            }
        }
        EXPECT_GT(snake.segments.size(), 4u);
    }
}

}  // namespace
