#pragma once

#include <functional>

// The calibration frame of --bench: the least any frame of the window costs
// under the renderer at hand, so that a frame's time can be given as a ratio
// that does not move with the machine. It clears the window, covers it with
// one textured quad sampled as the level textures are (mipmapped, the
// nearer level filtered linearly), and swaps. Draws `frames` of them with
// the window's context current and returns the median time of one, in
// milliseconds; GL state is left as it was.
double calibrationFrameMs(int frames, int width, int height, const std::function<void()>& swap);
