// The title picture shown in the menu's top-left corner (drawn at 400 x 200
// on screen).  It is painted at 1024 x 512 and reduced to 512 x 256.
//
// Scene: a night-blue sky over a glowing grid floor, the game title in gold
// letters, and a green snake winding across the floor with its head raised
// towards a shining item ball.  The lettering comes in as a coverage mask
// rasterized by ImageMagick from DejaVu Sans Bold.
#include <functional>

#include "painter.h"

namespace paint {

namespace {

// Builds one picture back to front: splash() fills the canvas from background(), lets the ball,
// body, head, title and subtitle stages paint over it in turn, darkens the corners and halves the
// size. The stages share one Canvas. Spheres of the body and head compete for pixels through its
// depth plane, while the other stages write colours without a depth test, so the order of the
// calls decides what ends up in front. Shadow, body and head all take their position from
// snakePath() and stay together when the curve changes.
constexpr int W = 1024, H = 512;
// Picture row where sky meets floor, in full-size pixels. background() switches branches here, and
// the floor perspective is measured from this row.
constexpr double kHorizon = 262;

// The depth plane starts far below any value the spheres produce, so the first sphere to reach a
// pixel is always accepted.
struct Canvas {
    Image img{W, H};
    Gray depth{W, H, -1e9};  // larger is closer to the viewer
};

// Depends on nothing but the position, which may be fractional: splash() samples it at four points
// inside each pixel and averages the results.
Col background(double x, double y) {
    // sky
    double t = clamp01(y / kHorizon);
    Col sky = mix(rgb8(6, 8, 26), rgb8(34, 30, 84), std::pow(t, 1.6));
    // A bell-shaped glow centred on the horizon: half of the violet is added at the horizon
    // itself, and 40 rows higher about 37% of that amount.
    sky += rgb8(90, 50, 120) * (0.5 * std::exp(-std::pow((y - kHorizon) / 40.0, 2)));
    // Stars are decided per 3 x 3 block, not per pixel, so a whole block lights up together and
    // the four samples of one pixel agree. The third argument of rnd separates the draw for
    // presence from the draw for brightness.
    double sx = std::floor(x / 3), sy = std::floor(y / 3);
    if (y < kHorizon - 20 && rnd(int(sx), int(sy), 0, 501) > 0.996)
        sky += Col(1, 1, 1) * (0.3 + 0.5 * rnd(int(sx), int(sy), 1, 501));
    if (y < kHorizon) return sky;
    // floor: perspective grid, brighter near the viewer
    double dy = y - kHorizon + 0.5;
    // The half added to dy keeps this divisor at 0.5 or more, even exactly on the horizon.
    // Distance falls quickly towards the viewer: dy = 90 gives z = 100, and dy = 250 near the
    // bottom gives z = 36.
    double z = 9000.0 / dy;                 // distance along the floor
    double fx = (x - W / 2.0) * z / 600.0;  // floor coordinate across
    // Grid lines lie at multiples of 40. On a line fract gives 0, so gz is 20, and in the middle
    // of a cell gz is 0; 20 - gz is therefore the distance to the nearest line.
    double gz = std::fabs(fract(z / 40.0) - 0.5) * 40.0;
    double gx = std::fabs(fract(fx / 40.0) - 0.5) * 40.0;
    double pix = z / 600.0;        // floor units per pixel across
    // This is the slope of z = 9000 / dy, written in terms of z. At z = 300 one row spans 10 floor
    // units but one column only 0.5, so the two line directions need separate widths.
    double pixz = z * z / 9000.0;  // floor units per pixel in depth
    // The edges run from high to low, so coverage is full on the line and gone 1.6 pixels away.
    // Measuring the width in pixels keeps distant lines from breaking up into dots.
    double lineX = smoothstep(1.6 * pix, 0.0, 20.0 - gx);
    double lineZ = smoothstep(1.6 * pixz, 0.0, 20.0 - gz);
    double fade = std::exp(-z / 420.0);
    Col floorCol = mix(rgb8(6, 16, 18), rgb8(10, 30, 30), fade);
    double line = std::max(lineX, lineZ) * (0.25 + 0.75 * fade);
    floorCol += rgb8(40, 220, 160) * (0.55 * line);
    floorCol += rgb8(90, 50, 120) * (0.4 * std::exp(-dy / 18.0));  // horizon haze
    return floorCol;
}

// ---------------------------------------------------------------- snake

struct PathPoint {
    // x, yFloor, lift and r are in full-size pixels. yFloor is the row where the body would touch
    // the floor, and lift is the height above it. u runs from 0 at the tail to 1 at the neck.
    double x, yFloor, lift, r, u;
};

// Expects u in 0..1, which moves x from 60 to 750. The shadow, the body, the body's direction and
// the neck position all come from here.
PathPoint snakePath(double u) {
    double x = 60 + 690 * u;
    double wave = std::sin(2 * kPi * (x - 60) / 330.0 + 0.6);
    double yFloor = 430 + 36 * wave * (0.4 + 0.6 * smoothstep(0.0, 0.3, u)) - 30 * u;
    // Zero up to u = 0.8, then rising to 120 at the neck. drawSnake() divides by the same 120 to
    // weaken the shadow, so the two numbers must change together.
    double lift = 120 * std::pow(smoothstep(0.8, 1.0, u), 1.3);
    double r = 27 * std::pow(smoothstep(0.0, 0.22, u), 0.7);
    // The taper gives a radius of 0 at u = 0, and shadeSphereDot() divides by the radius. The
    // minimum of 3 prevents that and leaves a blunt tail tip.
    r = std::max(r, 3.0);
    r *= 1.0 - 0.12 * smoothstep(0.85, 1.0, u);
    return {x, yFloor, lift, r, u};
}

// Lays the pattern down in order: back-to-flank gradient, diamonds with an ink border, then scale
// seams that darken both.
Col skinAt(double along, double side) {
    // along in pixels from the tail, side -1..1 across the visible back
    const Col back = rgb8(64, 104, 30), flank = rgb8(118, 162, 46), ink = rgb8(18, 22, 10);
    const Col diamond = rgb8(196, 200, 70);
    double a = std::fabs(side);
    Col c = mix(back, flank, smoothstep(0.2, 0.9, a));
    double period = 120.0;
    double uu = fract(along / period) - 0.5;
    // A rhombus in skin coordinates: dd reaches 1 at 0.36 * 120 = 43 pixels from the diamond's
    // centre along the body, or at 0.55 of the half width across it. The band from 0.74 to 1
    // becomes the ink border.
    double dd = std::fabs(uu) / 0.36 + a / 0.55;
    if (dd < 1.0) c = dd < 0.74 ? mix(diamond, rgb8(150, 170, 50), smoothstep(0.0, 0.6, dd)) : ink;
    // scales: offset rows of small cells with dark seams
    double sl = 11.0, rows = 7.0;
    double col = along / sl;
    double ci = std::floor(col);
    // Spreads side over seven rows and moves every second column by half a row, so the cells
    // interlock like bricks.
    double rowPos = (side * 0.5 + 0.5) * rows + (fmod(ci, 2.0) != 0 ? 0.5 : 0.0);
    double fxs = fract(col), fys = fract(rowPos);
    // Zero on a cell border and growing inwards; the nearer of the two directions wins. The next
    // step darkens the skin to 72% where this is zero.
    double seam = std::min(std::min(fxs, 1 - fxs) * 2.2, std::min(fys, 1 - fys) * 2.0);
    c = c * (0.72 + 0.28 * smoothstep(0.0, 0.35, seam));
    return c;
}

// Draws one lit sphere as a disc, testing and updating depth per pixel. ox and oy reach the colour
// callback in units of the radius, with oy pointing down. r must be positive. Pixels are replaced
// outright, without soft edges.
void shadeSphereDot(Canvas& cv, double cx, double cy, double r, double closeness,
                    const std::function<Col(double ox, double oy)>& colour, double gloss) {
    const V3 light = normalize(V3(-0.45, 0.75, 0.55));
    // Halfway between the light and a viewer looking straight at the picture; its angle to the
    // surface normal gives the highlight.
    const V3 half = normalize(light + V3(0, 0, 1));
    int x0 = int(std::floor(cx - r - 1)), x1 = int(std::ceil(cx + r + 1));
    int y0 = int(std::floor(cy - r - 1)), y1 = int(std::ceil(cy + r + 1));
    for (int y = std::max(0, y0); y <= std::min(H - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(W - 1, x1); ++x) {
            double ox = (x + 0.5 - cx) / r, oy = (y + 0.5 - cy) / r;
            double rho2 = ox * ox + oy * oy;
            // Besides cutting out the disc, this keeps the square root below from receiving a
            // negative number.
            if (rho2 >= 1.0) continue;
            double nz = std::sqrt(1 - rho2);
            // The bulge of the sphere is added to its base depth. Between neighbouring spheres the
            // one that bulges more at a pixel wins, which merges closely spaced spheres into a
            // smooth tube. On a tie the earlier sphere stays.
            double z = closeness + nz * r;
            if (z <= cv.depth.at(x, y)) continue;
            cv.depth.at(x, y) = z;
            // Rows grow downwards while the light direction has y pointing up, hence the sign
            // change.
            V3 n(ox, -oy, nz);
            double diff = std::max(0.0, dot(n, light));
            double shine = std::pow(std::max(0.0, dot(n, half)), 36.0);
            double rim = std::pow(1 - nz, 3.0);
            Col c = colour(ox, oy);
            cv.img.at(x, y) = c * (0.28 + 0.9 * diff) + Col(1, 1, 0.9) * (gloss * shine) +
                              rgb8(60, 160, 200) * (0.25 * rim);
        }
}

void drawSnake(Canvas& cv) {
    // shadow on the floor first
    for (double u = 0; u <= 1.0; u += 0.0005) {
        PathPoint p = snakePath(u);
        double sy = p.yFloor + p.r * 0.55, sr = p.r * 1.15;
        for (int y = int(sy - sr - 2); y <= int(sy + sr + 2); ++y)
            for (int x = int(p.x - sr - 2); x <= int(p.x + sr + 2); ++x) {
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                double d = std::hypot((x + 0.5 - p.x) / sr, (y + 0.5 - sy) / (sr * 0.45));
                // One stamp darkens by at most 3.5%. Stamps lie about a third of a pixel apart and
                // multiply, so the step of u sets the final darkness as much as this factor does.
                // At the fully raised neck the strength falls to 40%.
                double k = smoothstep(1.0, 0.3, d) * 0.035 *
                           (1.0 - 0.6 * smoothstep(0.8, 1.0, u) * (p.lift / 120.0));
                cv.img.at(x, y) = cv.img.at(x, y) * (1.0 - k);
            }
    }
    // the body: a tube swept by shaded spheres, tail to head
    double along = 0, px = 0, py = 0;
    bool first = true;
    for (double u = 0; u <= 1.0; u += 0.0004) {
        PathPoint p = snakePath(u);
        // With no lift the sphere's lowest point lands exactly on yFloor.
        double cy = p.yFloor - p.r - p.lift;
        // Measures length along the drawn centre line, not along x, so diamonds and scales keep
        // their size where the neck climbs. The first step is skipped because there is no previous
        // point yet.
        if (!first) along += std::hypot(p.x - px, cy - py);
        first = false;
        px = p.x;
        py = cy;
        // A point slightly ahead gives the body's direction. Should u reach exactly 1 both points
        // coincide, and the fallback below supplies a direction instead of dividing by zero.
        PathPoint q = snakePath(std::min(1.0, u + 0.001));
        double tx = q.x - p.x, ty = (q.yFloor - q.r - q.lift) - cy;
        double tl = std::hypot(tx, ty);
        if (tl < 1e-9) {
            tx = 1;
            ty = 0;
            tl = 1;
        }
        tx /= tl;
        ty /= tl;
        // The direction turned by a quarter: for a body heading right, (1, 0) becomes (0, 1), so
        // side is positive on the lower edge.
        double nx = -ty, ny = tx;
        // Lift is left out, so a raised part keeps the depth of the floor spot beneath it, and
        // parts lower in the picture come out in front.
        double closeness = p.yFloor;
        double al = along;
        shadeSphereDot(
            cv, p.x, cy, p.r, closeness,
            [&](double ox, double oy) {
                double side = clamp01(0.5 + 0.5 * (ox * nx + oy * ny)) * 2 - 1;
                return skinAt(al, side);
            },
            0.35);
    }
}

// Must follow drawSnake(), because the head spheres are tested against the depths the body left
// behind. The features afterwards ignore depth and go on top.
void drawHead(Canvas& cv) {
    PathPoint neck = snakePath(1.0);
    double hx = neck.x, hy = neck.yFloor - neck.r - neck.lift;
    // A small lead over the neck lets the head win where both bulge equally.
    double closeness = neck.yFloor + 4;
    // head: overlapping spheres from the skull to the snout, looking right and a little down
    const Col top = rgb8(70, 112, 34), jaw = rgb8(236, 218, 150);
    for (int i = 0; i <= 60; ++i) {
        double t = i / 60.0;
        double x = hx + 8 + 78 * t, y = hy + 2 + 14 * t;
        // Shrinks from 31 at the skull to 31 - 15 - 6 = 10 at the snout.
        double r = 31 - 15 * t - 6 * t * t;
        shadeSphereDot(
            cv, x, y, r, closeness + 2 * t,
            [&](double, double oy) {
                Col c = mix(top, rgb8(120, 164, 48), smoothstep(-0.6, 0.3, oy));
                return mix(c, jaw, smoothstep(0.35, 0.55, oy));
            },
            0.5);
    }
    // mouth line, eye, nostril and tongue painted over the head
    auto paint = [&](double x, double y, Col c, double a) {
        // Checking bounds here lets the loops below cover their boxes without clamping.
        int ix = int(x), iy = int(y);
        if (ix < 0 || iy < 0 || ix >= W || iy >= H) return;
        cv.img.at(ix, iy) = mix(cv.img.at(ix, iy), c, a);
    };
    for (double t = 0.22; t <= 1.0; t += 0.002) {
        // Repeats the centre and radius formulas of the head spheres and sits 42% of the radius
        // below the centre. If the head's shape changes, this must change too.
        double x = hx + 8 + 78 * t, y = hy + 2 + 14 * t + (31 - 15 * t - 6 * t * t) * 0.42;
        for (int k = -2; k <= 2; ++k) paint(x, y + k * 0.7, rgb8(40, 20, 14), k == 0 ? 0.95 : 0.4);
    }
    const double ex = hx + 40, ey = hy - 6, er = 10.5;
    for (int y = int(ey - er - 4); y <= int(ey + er + 4); ++y)
        for (int x = int(ex - er - 4); x <= int(ex + er + 4); ++x) {
            double dx = (x + 0.5 - ex) / er, dy = (y + 0.5 - ey) / er;
            double d = std::hypot(dx, dy);
            if (d > 1.25) continue;
            Col c = rgb8(14, 18, 8);
            if (d < 1.0) {
                c = mix(rgb8(255, 224, 70), rgb8(220, 120, 16), smoothstep(0.1, 0.95, d));
                // An ellipse much taller than wide, which makes a vertical slit.
                double pupil = std::hypot(dx / 0.22, dy / 0.85);
                c = mix(c, rgb8(6, 6, 6), smoothstep(1.0, 0.8, pupil));
                double hl = std::hypot((dx + 0.35) / 0.25, (dy + 0.4) / 0.25);
                c = mix(c, Col(1, 1, 1), smoothstep(1.0, 0.5, hl));
            }
            paint(x, y, c, smoothstep(1.25, 1.05, d));
        }
    // brow ridge over the eye
    for (int y = int(ey - er - 8); y <= int(ey - er + 2); ++y)
        for (int x = int(ex - er - 2); x <= int(ex + er + 4); ++x) {
            double d = std::hypot((x + 0.5 - ex - 1) / (er * 1.3), (y + 0.5 - (ey - er - 2)) / 5.0);
            if (d < 1.0) paint(x, y, rgb8(40, 70, 20), 0.6 * smoothstep(1.0, 0.5, d));
        }
    const double nx = hx + 74, ny = hy + 9;
    for (int y = int(ny) - 3; y <= int(ny) + 3; ++y)
        for (int x = int(nx) - 4; x <= int(nx) + 4; ++x)
            paint(x, y, rgb8(10, 10, 6),
                  smoothstep(1.0, 0.5, std::hypot((x + 0.5 - nx) / 3.2, (y + 0.5 - ny) / 2.0)));
    // forked tongue
    const double tx0 = hx + 86, ty0 = hy + 20;
    auto stroke = [&](double x0, double y0, double x1, double y1, double w) {
        // The end points must differ, since each position is found by dividing by this length.
        // Dots 0.3 pixels apart merge into a continuous line.
        double len = std::hypot(x1 - x0, y1 - y0);
        for (double s = 0; s <= len; s += 0.3) {
            double x = x0 + (x1 - x0) * s / len, y = y0 + (y1 - y0) * s / len;
            for (int j = int(y - w - 1); j <= int(y + w + 1); ++j)
                for (int i = int(x - w - 1); i <= int(x + w + 1); ++i)
                    paint(i, j, rgb8(220, 30, 50),
                          smoothstep(w + 0.8, w - 0.2, std::hypot(i + 0.5 - x, j + 0.5 - y)));
        }
    };
    // The root starts over the snout, and both tips start where this stroke ends.
    stroke(tx0 - 6, ty0 - 2, tx0 + 26, ty0 + 4, 2.2);
    stroke(tx0 + 26, ty0 + 4, tx0 + 40, ty0 - 4, 1.6);
    stroke(tx0 + 26, ty0 + 4, tx0 + 39, ty0 + 12, 1.6);
}

void drawItemBall(Canvas& cv) {
    // The loops for the spot and the ball do not clamp x, so the ball needs 44 pixels of room on
    // both sides.
    const double bx = 935, by = 372, br = 34;
    // glow around the ball
    for (int y = 0; y < H; ++y)
        for (int x = int(bx - 160); x < W; ++x) {
            if (x < 0) continue;
            double d = std::hypot(x + 0.5 - bx, y + 0.5 - by);
            // A tight and a wide falloff are added: the first makes the bright core, the second
            // reaches far enough to lie behind the snake's head, which is drawn later.
            cv.img.at(x, y) +=
                rgb8(60, 220, 230) * (0.45 * std::exp(-d / 38.0) + 0.12 * std::exp(-d / 110.0));
        }
    // floor shadow and reflection spot
    for (int y = int(by + br); y < std::min(H, int(by + br + 40)); ++y)
        for (int x = int(bx - br - 10); x <= int(bx + br + 10); ++x) {
            double d = std::hypot((x + 0.5 - bx) / (br * 1.1), (y + 0.5 - (by + br + 14)) / 9.0);
            cv.img.at(x, y) += rgb8(40, 200, 210) * (0.35 * smoothstep(1.0, 0.0, d));
        }
    for (int y = int(by - br - 2); y <= int(by + br + 2); ++y)
        for (int x = int(bx - br - 2); x <= int(bx + br + 2); ++x) {
            double ox = (x + 0.5 - bx) / br, oy = (y + 0.5 - by) / br;
            double rho = std::hypot(ox, oy);
            if (rho > 1.0) continue;
            double nz = std::sqrt(1 - rho * rho);
            // the plus symbol inside
            bool plus = (std::fabs(ox) < 0.52 && std::fabs(oy) < 0.17) ||
                        (std::fabs(ox) < 0.17 && std::fabs(oy) < 0.52);
            Col glass = mix(rgb8(90, 240, 250), rgb8(20, 120, 150), smoothstep(0.2, 1.0, rho));
            if (plus)
                glass = mix(rgb8(230, 255, 255), rgb8(140, 240, 250), smoothstep(0.0, 0.5, rho));
            double rim = std::pow(1 - nz, 2.0);
            glass += Col(0.8, 1.0, 1.0) * (0.6 * rim);
            double hl = std::hypot((ox + 0.38) / 0.26, (oy + 0.42) / 0.18);
            glass = mix(glass, Col(1, 1, 1), smoothstep(1.0, 0.3, hl) * 0.95);
            // Fades out over the last 4% of the radius, a little over one pixel, to soften the
            // edge.
            double a = smoothstep(1.0, 0.96, rho);
            cv.img.at(x, y) = mix(cv.img.at(x, y), glass, a);
        }
}

// ---------------------------------------------------------------- lettering

Gray shift(const Gray& g, int dx, int dy) {
    Gray out(g.w, g.h);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) out.at(x, y) = g.clampAt(x - dx, y - dy);
    return out;
}

// Grows the letters by taking the strongest weighted neighbour. For radius 7, a neighbour 6 pixels
// away counts fully and one 7 pixels away counts half, which keeps the new edge soft. The cost
// rises with the square of the radius.
Gray dilate(const Gray& g, double radius) {
    Gray out(g.w, g.h);
    int r = int(std::ceil(radius));
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            double m = 0;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i) {
                    double d = std::hypot(i, j);
                    if (d > radius + 0.5) continue;
                    double w = clamp01(radius + 0.5 - d);
                    m = std::max(m, g.clampAt(x + i, y + j) * w);
                }
            out.at(x, y) = m;
        }
    return out;
}

// Averages rows and then columns with a running sum, so the cost per pixel does not depend on r.
// Several passes come close to a Gaussian blur.
Gray boxBlur(const Gray& g, int r, int passes) {
    Gray a = g;
    for (int p = 0; p < passes; ++p) {
        Gray b(a.w, a.h);
        for (int y = 0; y < a.h; ++y) {
            double s = 0;
            for (int i = -r; i <= r; ++i) s += a.clampAt(i, y);
            for (int x = 0; x < a.w; ++x) {
                b.at(x, y) = s / (2 * r + 1);
                // Slides the window after the value is stored. With r = 3 at x = 10 the window
                // 7..13 gains 14 and loses 7.
                s += a.clampAt(x + r + 1, y) - a.clampAt(x - r, y);
            }
        }
        Gray c(a.w, a.h);
        for (int x = 0; x < a.w; ++x) {
            double s = 0;
            for (int j = -r; j <= r; ++j) s += b.clampAt(x, j);
            for (int y = 0; y < a.h; ++y) {
                c.at(x, y) = s / (2 * r + 1);
                s += b.clampAt(x, y + r + 1) - b.clampAt(x, y - r);
            }
        }
        a = c;
    }
    return a;
}

void drawTitle(Canvas& cv, const Gray& mask) {
    // find the vertical extent of the letters for the colour ramp
    int top = H, bottom = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (mask.at(x, y) > 0.5) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // An empty mask leaves top at H and bottom at 0 and ends here. A single row ends here as well,
    // which protects the division by bottom - top.
    if (top >= bottom) return;
    Gray outline = dilate(mask, 7.0);
    Gray shadow = boxBlur(shift(outline, 8, 12), 6, 3);
    Gray glow = boxBlur(outline, 14, 3);
    Gray soft = boxBlur(mask, 3, 2);  // for the bevel
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Col c = cv.img.at(x, y);
            c += rgb8(255, 150, 40) * (0.35 * glow.at(x, y));
            c = c * (1.0 - 0.75 * shadow.at(x, y));
            // The outline also covers the letters' interior; the gold fill then goes over it by
            // mask coverage, so only the rim remains visible.
            c = mix(c, rgb8(70, 16, 6), outline.at(x, y));
            double m = mask.at(x, y);
            if (m > 0) {
                // 0 at the top row of the letters and 1 at the bottom. The two ramps do not meet
                // at 0.5, which leaves a sharp line like a reflection in polished metal.
                double t = clamp01((y - top) / double(bottom - top));
                Col fill = t < 0.5 ? mix(rgb8(255, 250, 190), rgb8(255, 206, 60), t / 0.5)
                                   : mix(rgb8(255, 176, 30), rgb8(214, 84, 10), (t - 0.5) / 0.5);
                // horizontal shine band
                fill += Col(1, 1, 1) * (0.25 * std::exp(-std::pow((t - 0.3) / 0.06, 2)));
                // bevel: light from the top left on the blurred letter edges
                double gx = soft.clampAt(x + 1, y) - soft.clampAt(x - 1, y);
                double gy = soft.clampAt(x, y + 1) - soft.clampAt(x, y - 1);
                // Brightness rising to the right or downwards marks a left or top edge and gives
                // more than 0.5. Flat areas give exactly 0.5, and the factor 0.75 + 0.25 leaves
                // their colour unchanged.
                double bevel = clamp01(0.5 + 2.5 * (gx * 0.6 + gy * 0.8));
                fill = fill * (0.75 + 0.5 * bevel);
                c = mix(c, fill, m);
            }
            cv.img.at(x, y) = c;
        }
}

void drawSubtitle(Canvas& cv, const Gray& mask) {
    // Widened and blurred coverage darkens the picture around the small letters so that they stand
    // out from the floor.
    Gray halo = boxBlur(dilate(mask, 2.0), 3, 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Col c = cv.img.at(x, y);
            c = c * (1.0 - 0.7 * halo.at(x, y));
            c = mix(c, rgb8(150, 240, 210), mask.at(x, y));
            cv.img.at(x, y) = c;
        }
}

}  // namespace

Image splash(const Gray& titleMask, const Gray& subtitleMask) {
    // The title and subtitle loops index the masks with canvas coordinates, so any other size is
    // rejected before drawing starts.
    if (titleMask.w != W || titleMask.h != H || subtitleMask.w != W || subtitleMask.h != H)
        throw std::runtime_error("splash: lettering masks must be 1024 x 512");
    Canvas cv;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Col s;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) s += background(x + 0.25 + 0.5 * i, y + 0.25 + 0.5 * j);
            cv.img.at(x, y) = s * 0.25;
        }
    drawItemBall(cv);
    drawSnake(cv);
    drawHead(cv);
    drawTitle(cv, titleMask);
    drawSubtitle(cv, subtitleMask);
    // vignette
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Offsets from the centre, within -0.5..0.5. In a corner the sum is 0.55 + 0.5 = 1.05,
            // which leaves about 52% of the brightness.
            double dx = (x + 0.5) / W - 0.5, dy = (y + 0.5) / H - 0.5;
            cv.img.at(x, y) =
                cv.img.at(x, y) * (1.0 - 0.45 * std::pow(dx * dx * 2.2 + dy * dy * 2.0, 1.3));
        }
    return downsample(cv.img, 2);
}

}  // namespace paint
