#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Snake.h"

namespace {

constexpr int FRAME_MS = 16;
constexpr float SPEED = 10.0f;
constexpr float RUN = 1.0f;  // straight run between turns

// Steers a snake in a zig-zag: a left turn, a straight run, a right turn, a straight run, ...
class ZigZagDriver {
public:
    explicit ZigZagDriver(Snake& snake) : snake_(snake), runStart_(snake.position) {}

    // One frame: maybe start a turn, advance, test the body. True on a hit.
    bool frame() {
        if (!snake_.turningLeft && !snake_.turningRight) {
            const Vector3 d = snake_.position - runStart_;
            if (d.dot(d) >= RUN * RUN) {
                if (left_)
                    snake_.turnLeft();
                else
                    snake_.turnRight();
                left_ = !left_;
            }
        }
        snake_.advance(FRAME_MS);
        if (snake_.turningLeft || snake_.turningRight) runStart_ = snake_.position;
        return snake_.checkSelfCollision();
    }

private:
    Snake& snake_;
    Vector3 runStart_;
    bool left_ = true;
};

// A snake long enough for about `segments` segments of zig-zag, driven until its body is
// fully unrolled, so that from then on its tail end is cut every frame.
std::unique_ptr<Snake> makeZigZagSnake(int segments, bool& hit) {
    // A straight run (it ends in the frame after it reaches RUN) and a 90-degree arc.
    const float pair = RUN + 0.5f * SPEED * FRAME_MS * 0.001f + 0.5f * 3.14159265f / 2.0f;
    auto snake = std::make_unique<Snake>(Vector3(0, 0, 0), 0.0f, 90.0f,
                                         3.0f + 0.5f * float(segments) * pair, SPEED);
    ZigZagDriver driver(*snake);
    hit = false;
    const float step = SPEED * FRAME_MS * 0.001f;
    const int frames = int(2.0f * snake->bodyLength() / step);
    for (int i = 0; i < frames && !hit; ++i) hit = driver.frame();
    return snake;
}

// One iteration = one game frame of movement and self-collision test, N = segments in the
// chain. Reported: time per segment per frame.
void BM_SnakeFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    bool hit = false;
    auto snake = makeZigZagSnake(n, hit);
    if (hit) {
        state.SkipWithError("the zig-zag ran into itself while being set up");
        return;
    }
    auto driver = std::make_unique<ZigZagDriver>(*snake);
    Vector3 origin = snake->position;
    size_t segmentsSeen = 0;
    for (auto _ : state) {
        hit = driver->frame();
        benchmark::DoNotOptimize(hit);
        segmentsSeen += snake->segments.size();
        const Vector3 moved = snake->position - origin;
        if (moved.dot(moved) > 2000.0f * 2000.0f) {
            // Keep the coordinates small enough for float precision: start over.
            state.PauseTiming();
            snake = makeZigZagSnake(n, hit);
            driver = std::make_unique<ZigZagDriver>(*snake);
            origin = snake->position;
            state.ResumeTiming();
        }
    }
    if (hit) state.SkipWithError("the zig-zag ran into itself");
    const double iterations = double(state.iterations());
    state.counters["segments"] = double(segmentsSeen) / iterations;
    state.counters["per_segment"] = benchmark::Counter(
        double(segmentsSeen), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnakeFrame)->Arg(100)->Arg(1000)->Arg(4000);

// One iteration = one rebuild of a growing arc's mesh, over the arc's whole growth to the
// given turning angle in degrees.
void BM_ArcMeshRebuild(benchmark::State& state) {
    const float angle = float(state.range(0));
    const float fullLength = 0.5f * angle * 3.14159265f / 180.0f;
    const int steps = 64;
    ArcSegment arc(Vector3(0, 0, 0), 0.0f, angle);
    int step = 0;
    for (auto _ : state) {
        step = step % steps + 1;
        arc.setLength(fullLength * float(step) / float(steps));
        arc.updateMesh();
        benchmark::DoNotOptimize(arc.vertices.data());
    }
}
BENCHMARK(BM_ArcMeshRebuild)->Arg(20)->Arg(90)->Arg(360);

}  // namespace

BENCHMARK_MAIN();
