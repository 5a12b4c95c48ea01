#pragma once

// How the shell times its frames: the clamped time step of each frame, the
// pacing of the frame rate and the timings --bench prints.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

// The game time each frame moves on by: the platform clock's time since the
// previous frame, but never more than kMaxStepMs. A stalled machine or a
// debugger's pause resumes with one short step, never with a jump that
// would carry the snake through a wall; the game runs slower then instead.
class FrameClock {
public:
    static constexpr int kMaxStepMs = 100;
    // Milliseconds from the previous step (or from `start`) to `nowMs`,
    // clamped to 0 .. kMaxStepMs.
    int step(int nowMs) {
        const int dt = std::clamp(nowMs - previousMs_, 0, kMaxStepMs);
        previousMs_ = nowMs;
        return dt;
    }
    void start(int nowMs) { previousMs_ = nowMs; }

private:
    int previousMs_ = 0;
};

// Calibration frames drawn at the end of a --bench run.
constexpr int kCalibrationFrames = 60;

struct BenchTimes {
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    Clock::time_point firstFrame;
    std::vector<double> stepMs;
    std::vector<double> renderMs;
    double loadMs = 0;

    static double since(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }
    static double percentile99(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        size_t index = size_t(std::ceil(0.99 * double(v.size())));
        return v[std::min(v.size(), std::max<size_t>(index, 1)) - 1];
    }
    // `calibMs`: the calibration frame's median (BenchCalibration.h).
    void print(double calibMs) const {
        const double seconds = frames > 0 ? since(firstFrame) * 0.001 : 0;
        std::printf(
            "bench: frames=%ld fps=%.1f step_ms_median=%.4f step_ms_p99=%.4f render_ms_median=%.3f "
            "render_ms_p99=%.3f load_ms=%.2f calib_ms=%.3f floor_ratio=%.2f\n",
            frames, seconds > 0 ? double(frames) / seconds : 0.0, median(stepMs),
            percentile99(stepMs), median(renderMs), percentile99(renderMs), loadMs, calibMs,
            calibMs > 0 ? median(renderMs) / calibMs : 0.0);
    }
};

// ---------------------------------------------------------------------------
// Frame pacing: frames start at most `maxFps` times a second; the time left
// is slept away instead of drawn again. Game time still comes from the
// measured frame time.

struct FramePacer {
    using Clock = std::chrono::steady_clock;
    long maxFps = 60;  // 0: uncapped
    Clock::time_point nextFrame;
    bool started = false;

    void wait() {
        if (maxFps <= 0) return;
        const auto period = std::chrono::nanoseconds(1000000000L / maxFps);
        const Clock::time_point now = Clock::now();
        if (started && now < nextFrame) {
            std::this_thread::sleep_until(nextFrame);
            nextFrame += period;
        } else {
            // First frame, or late: the rate starts again from now.
            nextFrame = now + period;
            started = true;
        }
    }
};
