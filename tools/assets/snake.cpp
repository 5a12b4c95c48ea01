// The snake's skin and head textures.
//
// Skin (skin_1): the game wraps it around the body tube with s running along
// the body towards the tail (one repeat per 3.3 body units) and t running once
// around the tube.  The back of the snake is at t = 0.5, the flanks at 0.25 and
// 0.75 and the belly at t = 0 and 1.  Since the picture's top row is t = 1,
// the back runs along the middle row and the belly along the top and bottom
// edges.  The picture tiles in both directions.
//
// Head (snake_head_sharpened): s runs from the tip of the snout (left edge)
// to the neck (right edge); t is again the angle around the head with the
// crown at t = 0.5 (middle row) and the chin at the top and bottom edges.  The
// picture is mirror-symmetric about its middle row, one eye in each half.
#include "painter.h"

namespace paint {

namespace {

constexpr int N = 256;

const Col kBack = rgb8(64, 104, 30);
const Col kFlank = rgb8(118, 162, 46);
const Col kBelly = rgb8(236, 218, 150);
const Col kInk = rgb8(18, 22, 10);
const Col kDiamond = rgb8(196, 200, 70);

// Body colour pattern at (u along, a around); back at a = 0.5.
Col skinPattern(double u, double a) {
    double db = std::fabs(a - 0.5);  // 0 on the back, 0.5 on the belly
    Col c = mix(kBack, kFlank, smoothstep(0.05, 0.28, db));
    c = mix(c, kBelly, smoothstep(0.33, 0.40, db));
    // a chain of black-rimmed diamonds along the back, two per repeat
    double uu = fract(u * 2.0) - 0.5;
    double dd = std::fabs(uu) / 0.40 + db / 0.16;
    if (dd < 1.0) {
        Col inner = mix(kDiamond, rgb8(150, 170, 50), smoothstep(0.0, 0.6, dd));
        c = dd < 0.74 ? inner : kInk;
        if (dd < 0.16) c = mix(kInk, inner, 0.35);
    }
    // dark blotches low on the flanks, between the diamonds
    double ub = fract(u * 2.0 + 0.5) - 0.5;
    double fb = std::hypot(ub / 0.13, (db - 0.24) / 0.055);
    if (fb < 1.0) c = mix(c, rgb8(30, 48, 16), smoothstep(1.0, 0.7, fb));
    return c;
}

// Normalised distance inside one scale: round at the front, narrowing to a
// blunt point at the back (towards the tail, +x).
double scaleDist(double dx, double dy, double ax, double ay) {
    double along = dx / ax;
    double w = 1.0 + 0.55 * std::max(0.0, along);
    return std::hypot(along, dy / ay * w);
}

}  // namespace

Image snakeSkin() {
    const int cols = 16, rows = 16;
    const double cw = double(N) / cols, ch = double(N) / rows;
    const double ax = 12.5, ay = 10.5;  // scale half-length (along) and half-width (around)
    const uint32_t seed = 91;
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double px = x + 0.5, py = y + 0.5;
            int ci = int(std::floor(px / cw));
            // find the visible scale: among the scales covering the pixel the
            // one nearest the head (smallest x) lies on top
            bool found = false;
            double bcx = 0, bcy = 0, bd = 0;
            int bi = 0, bj = 0;
            for (int i = ci - 2; i <= ci + 1; ++i) {
                double cx = (i + 0.5) * cw;
                double off = (wrapi(i, cols) & 1) ? 0.5 : 0.0;
                int cj = int(std::floor(py / ch - off));
                for (int j = cj - 1; j <= cj + 1; ++j) {
                    double cy = (j + 0.5 + off) * ch;
                    double d = scaleDist(px - cx, py - cy, ax, ay);
                    if (d < 1.0 && (!found || cx < bcx)) {
                        found = true;
                        bcx = cx;
                        bcy = cy;
                        bd = d;
                        bi = i;
                        bj = j;
                    }
                }
            }
            if (!found) {  // cannot happen with these proportions; keep the nearest scale anyway
                bcx = (ci + 0.5) * cw;
                bcy = py;
                bd = 0.99;
                bi = ci;
                bj = int(py / ch);
            }
            // shadow cast by the free edge of the scales in front of it
            double dm = 9.0;
            for (int i = ci - 2; i <= ci + 1; ++i) {
                double cx = (i + 0.5) * cw;
                if (!(cx < bcx)) continue;
                double off = (wrapi(i, cols) & 1) ? 0.5 : 0.0;
                int cj = int(std::floor(py / ch - off));
                for (int j = cj - 1; j <= cj + 1; ++j) {
                    double cy = (j + 0.5 + off) * ch;
                    dm = std::min(dm, scaleDist(px - cx, py - cy, ax, ay));
                }
            }
            double along = (px - bcx) / ax;
            double dome = std::sqrt(std::max(0.0, 1.0 - bd * bd));
            double shade = 0.66 + 0.34 * dome;
            shade += 0.16 * std::exp(-std::pow((py - bcy) / (0.25 * ay), 2)) *
                     smoothstep(-0.5, 0.4, along);
            shade *= 1.0 - 0.28 * smoothstep(0.8, 1.0, bd);
            shade *= 1.0 - 0.45 * (1.0 - smoothstep(1.0, 1.4, dm));
            int wi = wrapi(bi, cols), wj = wrapi(bj, rows);
            shade *= 0.94 + 0.12 * rnd(wi, wj, 0, seed);
            // colour: the pattern follows whole scales, softened by the pixel position
            double u = px / N, a = 1.0 - py / N;
            double su = fract(bcx / N), sa = fract(1.0 - bcy / N);
            Col c = mix(skinPattern(su, sa), skinPattern(u, a), 0.45);
            double fine = fbm2(u, a, 32, 2, seed + 1);
            img.at(x, y) = c * (shade * (0.96 + 0.08 * fine));
        }
    return img;
}

// ---------------------------------------------------------------- head

namespace {

// Head colour and relief in the mirrored half: x from the snout (0) to the neck
// (256), m from the crown line (0) to the chin (128).
Col headPixel(double x, double m) {
    const uint32_t seed = 95;
    double a = 0.5 - m / N;  // t of this row (upper half of t)
    double db = std::fabs(a - 0.5);
    Col c = mix(kBack, kFlank, smoothstep(0.06, 0.24, db));
    // upper lip line; below it the cream jaw
    // the mouth runs from the snout to its corner at x = 166; behind it the
    // throat blends into the belly colour of the body
    const double gapeX = 166;
    double lipY = 70 + 6 * (std::min(x, 150.0) / 150.0) + (x > 140 ? (x - 140) * 0.45 : 0.0);
    double throatY = 96;
    double jawY = x < gapeX ? lipY : lerp(lipY, throatY, smoothstep(gapeX, 200, x));
    bool jaw = m > jawY;
    if (jaw)
        c = mix(kBelly, rgb8(214, 196, 128), smoothstep(jawY + 4, 128, m) * 0.3);
    else
        c = mix(c, rgb8(190, 196, 96),
                smoothstep(jawY - 16, jawY - 2, m) * 0.55);  // pale upper lip

    // scales: large plates on the crown, small ones on the flanks and jaw
    double pu = x * 0.5 / N, pv = m / N;
    int id = 0;
    double border;
    if (m < 34 && x < 200) {
        border = cellBorder(pu + 0.3, pv + 0.3, 9, seed, 0.7, &id) * 9.0 / 12.0;
    } else {
        border = cellBorder(pu + 0.3, pv + 0.3, 26, seed + 1, 0.8, &id) * 26.0 / 12.0;
    }
    double relief = smoothstep(0.0, 0.05, border);
    double tone = 0.93 + 0.12 * rnd(id, 0, 0, seed);

    // dark chevron on the crown, pointing at the snout
    double chevLine = std::fabs(m - (x - 150) * 0.42);
    if (x > 150)
        c = mix(c, kInk,
                smoothstep(6.0, 3.5, chevLine) * smoothstep(150, 160, x) * smoothstep(250, 228, x));
    // dark mask stripe from behind the eye towards the gape and the neck
    if (!jaw) {
        double stripeY = 44 + (x - 120) * 0.16;
        double stripe = smoothstep(9.0, 5.0, std::fabs(m - stripeY)) * smoothstep(112, 128, x) *
                        smoothstep(256, 200, x);
        c = mix(c, rgb8(28, 40, 14), stripe * 0.9);
    }
    // mouth line
    double mouth = smoothstep(2.2, 0.6, std::fabs(m - lipY)) * smoothstep(0, 6, x) *
                   smoothstep(gapeX + 2, gapeX - 4, x);
    c = mix(c, rgb8(40, 20, 14), mouth);
    // nostril
    double nos = std::hypot((x - 18) / 5.0, (m - 15) / 3.2);
    c = mix(c, rgb8(10, 10, 6), smoothstep(1.0, 0.6, nos));

    double shade = (0.72 + 0.28 * relief) * tone;
    c = c * shade;

    // eye
    const double ex = 106, em = 36, rx = 20, ry = 10.5;
    double dx = (x - ex) / rx, dy = (m - em) / ry;
    double d = std::hypot(dx, dy);
    // brow ridge above the eye catches the light
    double brow = std::hypot((x - ex) / (rx * 1.25), (m - (em - 12)) / 7.0);
    if (d >= 1.0 && brow < 1.0) c = c * (1.0 + 0.25 * smoothstep(1.0, 0.3, brow));
    if (d < 1.22) {
        double rim = smoothstep(1.22, 1.0, d);
        c = mix(c, kInk, rim);
        if (d < 1.0) {
            Col iris = mix(rgb8(255, 222, 70), rgb8(214, 120, 16), smoothstep(0.1, 0.95, d));
            double ang = std::atan2(dy, dx);
            iris = iris * (0.88 + 0.12 * std::sin(ang * 23.0) * smoothstep(0.3, 0.9, d));
            double pupil = std::hypot(dx / 0.2, dy / 0.86);
            iris = mix(iris, rgb8(6, 6, 6), smoothstep(1.0, 0.8, pupil));
            // glossy highlight towards the snout and the crown, plus a faint second one
            double hl = std::hypot((dx + 0.38) / 0.2, (dy + 0.42) / 0.22);
            iris = mix(iris, Col(1, 1, 1), smoothstep(1.0, 0.5, hl));
            double hl2 = std::hypot((dx - 0.4) / 0.12, (dy - 0.45) / 0.12);
            iris = mix(iris, Col(1, 1, 0.9), smoothstep(1.0, 0.4, hl2) * 0.6);
            c = mix(kInk, iris, smoothstep(1.0, 0.9, d));
        }
    }
    double fine = fbm2(x / N, m / N, 24, 2, seed + 3);
    return c * (0.97 + 0.06 * fine);
}

}  // namespace

Image snakeHead() {
    // drawn at 4x and reduced, so the eye and the lines stay crisp
    const int S = 4;
    Image hi(N * S, N * S);
    for (int y = 0; y < N * S; ++y) {
        double yy = (y + 0.5) / S;
        double m = std::fabs(yy - N / 2.0);
        for (int x = 0; x < N * S; ++x) hi.at(x, y) = headPixel((x + 0.5) / S, m);
    }
    return downsample(hi, S);
}

}  // namespace paint
