// Floor and wall textures.  Every texture tiles seamlessly: all noise and cell
// patterns repeat exactly once per picture, and everything drawn near an edge
// wraps around to the opposite edge.
#include "painter.h"

namespace paint {

namespace {

// Computes each surface picture from noise and simple geometry with fixed seeds. Most of the
// functions first fill a colour picture and a height field pixel by pixel, then turn the finished
// heights into relief shading, in some cases with highlights, and combine the two in a second
// loop. Grass paints strokes over a noise base instead, while marble and the fallback are pure
// colour formulas. The functions share just this size and the helpers below, so they can be called
// in any order.
constexpr int N = 256;

// Calls f once per pixel, row by row, with the pixel indices and the pixel centre in 0..1. At x =
// 0 the centre is 0.5 / 256, so u and v never reach 0 or 1.
template <class F>
Image render(F f) {
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) img.at(x, y) = f(x, y, (x + 0.5) / N, (y + 0.5) / N);
    return img;
}

// The same loop for a single value per pixel, used for height fields.
template <class F>
Gray renderGray(F f) {
    Gray g(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) g.at(x, y) = f(x, y, (x + 0.5) / N, (y + 0.5) / N);
    return g;
}

// Gloss highlight from a height field: a small specular lobe for a light at the top left.
Gray specular(const Gray& h, double strength, double power) {
    V3 light = normalize(V3(-0.55, -0.6, 0.6));
    V3 half = normalize(light + V3(0, 0, 1));
    Gray out(h.w, h.h);
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x) {
            // Slope from the two neighbours. Reading them with wrap makes the highlight continue
            // across the picture's edge.
            double dx = (h.wrap(x + 1, y) - h.wrap(x - 1, y)) * 0.5 * strength;
            double dy = (h.wrap(x, y + 1) - h.wrap(x, y - 1)) * 0.5 * strength;
            V3 n = normalize(V3(-dx, -dy, 1));
            out.at(x, y) = std::pow(std::max(0.0, dot(n, half)), power);
        }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- stone flags

Image textureStone() {
    const int n = 4;
    // Each noise layer adds its own offset to the seed, so the layers do not repeat one another's
    // shapes.
    const uint32_t seed = 11;
    Gray height(N, N);
    Image albedo(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double u = (x + 0.5) / N, v = (y + 0.5) / N;
            // warp the cells a little so the stones are not straight-edged polygons
            double wu = u + 0.012 * fbm2(u, v, 6, 3, seed + 1);
            // The second direction uses another seed; with the same one, points would shift along
            // the diagonal only.
            double wv = v + 0.012 * fbm2(u, v, 6, 3, seed + 2);
            int id = 0;
            // fract brings warped positions that left the picture back in on the opposite side. id
            // receives the stone's number, and the colours below depend on it, so a stone has one
            // tone across its whole area.
            double border = cellBorder(fract(wu), fract(wv), n, seed, 0.85, &id);
            double detail = fbm2(u, v, 16, 4, seed + 3);
            double grit = fbm2(u, v, 64, 2, seed + 4);
            double mortarWidth = 0.045 + 0.02 * fbm2(u, v, 8, 2, seed + 5);
            // 0 in the joint and 1 on the stone. It blends both height and colour, so relief and
            // paint change at the same place.
            double stone = smoothstep(mortarWidth, mortarWidth + 0.05, border);
            // rounded stone tops: higher towards the middle of each stone
            double dome = std::sqrt(smoothstep(0.0, 0.4, border));
            // Stone tops rise to about 5 while the joints lie around -1, so the shading later sees
            // a clear step down.
            height.at(x, y) =
                stone * (5.0 * dome + 1.2 * detail) + (1 - stone) * (0.6 * grit - 1.0);
            // Picks one of three stone tones; t = 0.5, for example, takes the middle one. The
            // second argument of rnd yields another number for the same stone, used next for its
            // brightness.
            double t = rnd(id, 0, 0, seed + 9);
            Col base = t < 0.33 ? rgb8(150, 146, 138)
                                : (t < 0.66 ? rgb8(164, 152, 132) : rgb8(128, 132, 136));
            base = base * (0.86 + 0.22 * rnd(id, 1, 0, seed + 9));
            Col stoneCol = base * (0.92 + 0.16 * detail + 0.06 * grit);
            // a few darker mineral streaks
            double streak = smoothstep(0.55, 0.9, std::fabs(fbm2(u, v, 5, 4, seed + 6 + id % 3)));
            stoneCol = mix(stoneCol, stoneCol * 0.78, streak * 0.5);
            // moss and dirt in the joints
            double moss = smoothstep(0.0, 0.5, fbm2(u, v, 4, 3, seed + 7) + 0.1);
            Col mortar = mix(rgb8(86, 80, 70), rgb8(70, 88, 44), moss * 0.8) * (0.85 + 0.2 * grit);
            albedo.at(x, y) = mix(mortar, stoneCol, stone);
        }
    // The heights are blurred first so that fine grit does not turn into harsh shading. This needs
    // the complete field, which is why colour and light are combined in a separate loop.
    Gray shade = reliefShade(blur(height, 2), 0.9);
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Keeps 35% of the colour even where the relief gives no light.
            double s = 0.35 + 0.65 * shade.at(x, y);
            img.at(x, y) = albedo.at(x, y) * s;
        }
    return img;
}

// ---------------------------------------------------------------- grass

Image textureGrass() {
    const uint32_t seed = 21;
    // The ground between the blades: broad light and dark patches, some yellowish areas, and finer
    // variation in brightness.
    Image img = render([&](int, int, double u, double v) {
        double a = fbm2(u, v, 4, 5, seed);
        double b = fbm2(u, v, 16, 3, seed + 1);
        Col dark = rgb8(34, 74, 20), light = rgb8(86, 136, 38);
        Col c = mix(dark, light, clamp01(0.5 + 0.8 * a));
        c = mix(c, rgb8(120, 130, 48), smoothstep(0.25, 0.6, fbm2(u, v, 3, 3, seed + 2)) * 0.35);
        return c * (0.85 + 0.2 * b);
    });
    // blades: short tapered strokes, drawn with wrap-around
    Rng rng(seed);
    Gray cover(N, N, 0.0);
    const int blades = 5200;
    for (int i = 0; i < blades; ++i) {
        double x0 = rng.uni() * N, y0 = rng.uni() * N;
        // Straight up is -pi / 2 because rows grow downwards. The spread of 0.9 radians leans a
        // blade by up to about 52 degrees either way.
        double ang = -kPi / 2 + rng.range(-0.9, 0.9);
        double len = rng.range(5.0, 13.0);
        double width = rng.range(0.9, 1.7);
        double hue = rng.uni();
        double bright = rng.range(0.75, 1.25);
        Col tipCol = mix(rgb8(110, 170, 50), rgb8(160, 180, 70), hue) * bright;
        Col rootCol = mix(rgb8(30, 70, 20), rgb8(50, 90, 25), hue);
        double bend = rng.range(-0.5, 0.5);
        // About three stamps per pixel of length leave no gaps. The shortest blade still has 15
        // steps, so the division by steps is never by zero.
        int steps = int(len * 3);
        for (int s = 0; s <= steps; ++s) {
            double t = double(s) / steps;
            // The angle turns gradually towards the tip, and each point is measured from the root
            // at the current angle, which curves the blade.
            double a = ang + bend * t;
            double px = x0 + std::cos(a) * len * t;
            double py = y0 + std::sin(a) * len * t;
            // Tapers to a fifth of the root width at the tip.
            double r = width * (1.0 - 0.8 * t);
            // The square root brings the tip colour in early: a quarter of the way up, the mix is
            // already half.
            Col c = mix(rootCol, tipCol, std::sqrt(t));
            int ix0 = int(std::floor(px - r - 1)), ix1 = int(std::ceil(px + r + 1));
            int iy0 = int(std::floor(py - r - 1)), iy1 = int(std::ceil(py + r + 1));
            for (int iy = iy0; iy <= iy1; ++iy)
                for (int ix = ix0; ix <= ix1; ++ix) {
                    double d = std::hypot(ix + 0.5 - px, iy + 0.5 - py);
                    // Coverage falls from 1 to 0 over one pixel around the stamp's rim, which
                    // smooths the blade's edge.
                    double cov = clamp01(r + 0.5 - d);
                    if (cov <= 0) continue;
                    // A reference into the picture, so the blend below is written in place,
                    // wrapped to the far side where a blade crosses the border.
                    Col& dst = img.wrap(ix, iy);
                    dst = mix(dst, c, cov * 0.85);
                    double& cv = cover.v[size_t(wrapi(iy, N)) * N + wrapi(ix, N)];
                    cv = std::min(1.0, cv + cov * 0.08);
                }
        }
    }
    // small flowers, few and far between
    for (int i = 0; i < 14; ++i) {
        double x0 = rng.uni() * N, y0 = rng.uni() * N;
        Col petal = rng.uni() < 0.6 ? rgb8(250, 245, 220) : rgb8(250, 214, 60);
        for (int p = 0; p < 5; ++p) {
            // Petals are spaced a fifth of a turn apart, and each one gets its own random turn, so
            // no two flowers look quite alike.
            double a = p * 2 * kPi / 5 + rng.uni();
            double cx = x0 + std::cos(a) * 1.6, cy = y0 + std::sin(a) * 1.6;
            for (int iy = int(cy) - 2; iy <= int(cy) + 2; ++iy)
                for (int ix = int(cx) - 2; ix <= int(cx) + 2; ++ix) {
                    double cov = clamp01(1.6 - std::hypot(ix + 0.5 - cx, iy + 0.5 - cy));
                    img.wrap(ix, iy) = mix(img.wrap(ix, iy), petal, cov);
                }
        }
        // The centre is painted last so that it covers the inner ends of the petals.
        for (int iy = int(y0) - 1; iy <= int(y0) + 1; ++iy)
            for (int ix = int(x0) - 1; ix <= int(x0) + 1; ++ix) {
                double cov = clamp01(1.2 - std::hypot(ix + 0.5 - x0, iy + 0.5 - y0));
                img.wrap(ix, iy) = mix(img.wrap(ix, iy), rgb8(230, 150, 20), cov);
            }
    }
    return img;
}

// ---------------------------------------------------------------- metal tread plate

Image textureMetal() {
    const uint32_t seed = 31;
    // Must stay even. With 8 cells, cell 7 and cell 0 beyond the seam have different parity, so
    // the alternation continues across the edge.
    const int cells = 8;  // 8 x 8 lozenges per tile
    const double cs = double(N) / cells;
    Gray height(N, N);
    Image albedo(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double u = (x + 0.5) / N, v = (y + 0.5) / N;
            // brushed steel: fine streaks along x
            double brush =
                fbm2a(u, v, 2, 64, 3, seed) * 0.6 + fbm2a(u, v, 8, 128, 2, seed + 1) * 0.4;
            double blotch = fbm2(u, v, 4, 4, seed + 2);
            Col steel = rgb8(150, 156, 162) * (0.92 + 0.12 * brush + 0.06 * blotch);
            // lozenges alternate between the two diagonals like a checkerboard
            int cx = int(std::floor((x + 0.5) / cs)), cy = int(std::floor((y + 0.5) / cs));
            // Position relative to the middle of the lozenge's cell, from -16 to 16 pixels.
            double lx = (x + 0.5) - (cx + 0.5) * cs, ly = (y + 0.5) - (cy + 0.5) * cs;
            double ang = ((cx + cy) & 1) ? kPi / 4 : -kPi / 4;
            // Turns the position into the bar's own axes: a runs along the bar and b across it.
            double a = lx * std::cos(ang) + ly * std::sin(ang);
            double b = -lx * std::sin(ang) + ly * std::cos(ang);
            // Half length and half width of a bar, about 14.7 and 3.5 pixels.
            double L = cs * 0.46, W = cs * 0.11;
            // 0 at the bar's centre and 1 on its outline. Bump, grime and rust all follow this one
            // measure and therefore fit the same shape.
            double e = std::pow(std::fabs(a) / L, 2.2) + std::pow(std::fabs(b) / W, 2.0);
            // Flat on top up to e = 0.55, then sloping down to the plate at e = 1.
            double bump = smoothstep(1.0, 0.55, e);
            height.at(x, y) = bump * 3.2 + 0.15 * brush;
            // grime gathers around the raised bars
            double grime = smoothstep(1.6, 1.0, e) * (1 - bump);
            double rust = smoothstep(0.35, 0.75, fbm2(u, v, 3, 5, seed + 3));
            Col c = mix(steel, steel * 0.72, grime * 0.6);
            // The bump factor keeps rust off the raised bars and leaves it on the plate between
            // them.
            c = mix(c, rgb8(120, 80, 50), rust * 0.35 * (1 - bump));
            albedo.at(x, y) = c;
        }
    // Both shading passes read neighbouring heights, so they have to wait until the loop above has
    // filled the whole field.
    Gray shade = reliefShade(height, 1.0);
    Gray shine = specular(height, 1.0, 24);
    Rng rng(seed);
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            img.at(x, y) = albedo.at(x, y) * (0.3 + 0.7 * shade.at(x, y)) +
                           Col(1, 1, 1) * (0.35 * shine.at(x, y));
    // light scratches
    for (int i = 0; i < 24; ++i) {
        double x0 = rng.uni() * N, y0 = rng.uni() * N, a = rng.uni() * kPi, len = rng.range(6, 24);
        double k = rng.range(0.02, 0.06);
        for (double t = 0; t < len; t += 0.5) {
            // Half-pixel steps often land on the same pixel twice and add up. Writing through wrap
            // carries a scratch over the border.
            int ix = int(x0 + std::cos(a) * t), iy = int(y0 + std::sin(a) * t);
            img.wrap(ix, iy) = img.wrap(ix, iy) + Col(1, 1, 1) * k;
        }
    }
    return img;
}

// ---------------------------------------------------------------- wooden planks

Image textureWood() {
    const uint32_t seed = 41;
    const int planks = 4;
    // Height of one plank: 256 / 4 = 64 pixels.
    const double ph = double(N) / planks;
    Image img(N, N);
    Gray height(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int p = int(std::floor((y + 0.5) / ph));
            double ly = (y + 0.5) - p * ph;         // 0..ph across the plank
            double joint = rnd(p, 0, 0, seed) * N;  // where this row of boards is butted
            // fmod keeps the sign of its first argument, so 2 * N is added to hold it positive.
            // With x = 10 and a joint at 100, 10.5 - 100 + 512 = 422.5 becomes 166.5.
            double lx = std::fmod((x + 0.5) - joint + 2 * N, double(N));  // 0..N along the board
            // Gives each plank its own noise, so the grain does not continue from one board into
            // the next.
            uint32_t bs = seed + 100 + p;
            // Noise is read in board coordinates, so the pattern moves with the butt joint.
            double u = lx / N, v = ly / N;
            // growth rings seen from the side: stretched, wobbling stripes
            double wob = fbm2a(u, v, 1, 1, 5, bs) * 1.1 + fbm2a(u, v, 4, 2, 3, bs + 1) * 0.25;
            // Three and a half rings across the board, bent by the wobble and started at a random
            // phase for each plank.
            double ringCoord = (ly / ph) * 3.5 + wob + rnd(p, 1, 0, seed) * 10;
            double ring = fract(ringCoord);
            // The dark band builds up from 0.45 to 0.8 and is gone again at 1. The jump of fract
            // from 1 back to 0 therefore falls where the band is zero and leaves no visible cut.
            double late = smoothstep(0.45, 0.8, ring) * (1 - smoothstep(0.85, 1.0, ring));
            double fibre = fbm2a(u, v, 1, 24, 4, bs + 2);
            double streak = smoothstep(0.25, 0.6, fbm2a(u, v, 1, 40, 3, bs + 3));
            // a knot on some boards
            double knot = 0;
            if (rnd(p, 2, 0, seed) < 0.7) {
                // The margins keep the knot away from the butt joint and in the middle part of the
                // plank, so it is not cut off at an edge.
                double kx = rnd(p, 3, 0, seed) * (N - 60) + 30,
                       ky = ph * (0.3 + 0.4 * rnd(p, 4, 0, seed));
                double dx = (lx - kx) / 7.0, dy = (ly - ky) / 4.5;
                double d = std::sqrt(dx * dx + dy * dy);
                knot = smoothstep(1.6, 0.4, d);
                // Rings around the knot come from a sine of the distance. Taking the maximum lets
                // them join the normal grain without lightening it.
                late = std::max(late, smoothstep(2.5, 1.2, d) * (0.5 + 0.5 * std::sin(d * 6.0)));
            }
            Col light = rgb8(190, 140, 88), dark = rgb8(128, 82, 46);
            double tone = 0.88 + 0.22 * rnd(p, 5, 0, seed);
            Col c = mix(light, dark, clamp01(late * 0.55 + 0.2 * fibre + 0.2 * streak + 0.1));
            c = mix(c, rgb8(70, 38, 18), knot * 0.85) * tone;
            // gaps between planks and at the butt joints
            double edgeY = std::min(ly, ph - ly);
            double edgeX = std::min(lx, N - lx);
            // The nearer edge decides. Within 0.6 pixels it is all gap, and beyond 2.2 pixels all
            // wood.
            double gap = smoothstep(0.6, 2.2, std::min(edgeY, edgeX));
            height.at(x, y) = gap * 2.0 + fibre * 0.3;
            // Even in the deepest gap a quarter of the wood colour remains. img holds the unlit
            // colour here and is lit in place by the second loop.
            img.at(x, y) = mix(rgb8(40, 24, 12), c, 0.25 + 0.75 * gap);
        }
    Gray shade = reliefShade(height, 1.0);
    Gray shine = specular(height, 1.0, 40);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            img.at(x, y) = img.at(x, y) * (0.55 + 0.45 * shade.at(x, y)) +
                           Col(1, 0.95, 0.85) * (0.06 * shine.at(x, y));
    return img;
}

// ---------------------------------------------------------------- sand

Image textureSand() {
    const uint32_t seed = 51;
    Gray height = renderGray([&](int, int, double u, double v) {
        double warp = fbm2(u, v, 3, 4, seed) * 0.9;
        double ph = (v * 9 + u * 1 + warp) * 2 * kPi;  // integer wave counts keep it tileable
        double ripple = std::sin(ph);
        // The sign is handled separately because pow with a fractional exponent cannot take a
        // negative base. Crests become broader and troughs shallower: 0.5 turns into 0.62, and
        // -0.5 into -0.33.
        ripple = ripple > 0 ? std::pow(ripple, 0.7) : -std::pow(-ripple, 1.6);  // steep lee side
        return ripple * 1.6 + fbm2(u, v, 8, 3, seed + 1) * 1.2;
    });
    // Has to be finished before the render below, whose function reads the shading of each pixel.
    Gray shade = reliefShade(height, 0.9);
    return render([&](int x, int y, double u, double v) {
        double big = fbm2(u, v, 2, 4, seed + 2);
        Col c = mix(rgb8(226, 196, 140), rgb8(204, 166, 108), clamp01(0.5 + big));
        // Drawn per pixel rather than from smooth noise, and centred on zero so that the average
        // brightness stays the same.
        double grain = rnd(x, y, 0, seed) - 0.5;
        c = c * (1 + 0.10 * grain);
        // One number serves both kinds of grain: the top end gives dark specks and the bottom end
        // light ones, so a pixel cannot be both.
        double speck = rnd(x, y, 1, seed);
        if (speck > 0.985)
            c = mix(c, rgb8(120, 96, 70), 0.5);
        else if (speck < 0.012)
            c = mix(c, rgb8(250, 244, 230), 0.6);
        return c * (0.62 + 0.38 * shade.at(x, y));
    });
}

// ---------------------------------------------------------------- glazed tiles

Image textureTiles() {
    const uint32_t seed = 61;
    // An even count keeps light and dark tiles alternating across the seam; each tile is 256 / 4 =
    // 64 pixels wide.
    const int n = 4;
    const double ts = double(N) / n;
    Gray height(N, N);
    Image albedo(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double u = (x + 0.5) / N, v = (y + 0.5) / N;
            int tx = int((x + 0.5) / ts), ty = int((y + 0.5) / ts);
            double lx = (x + 0.5) - tx * ts, ly = (y + 0.5) - ty * ts;
            // Distance to the nearest of the tile's four edges. Grout, bevel and relief are all
            // derived from it.
            double edge = std::min(std::min(lx, ts - lx), std::min(ly, ts - ly));
            double tile = smoothstep(1.5, 3.0, edge);
            // Starts with the tile mask but keeps rising until 6 pixels from the edge, which gives
            // the glaze a rounded border inside the sharp step to the grout.
            double bevel = smoothstep(1.5, 6.0, edge);
            int id = ty * n + tx;
            bool dark = ((tx + ty) & 1) != 0;
            Col glaze = dark ? rgb8(28, 104, 118) : rgb8(232, 222, 196);
            glaze = glaze * (0.94 + 0.1 * rnd(id, 0, 0, seed));
            // The tile number goes into the seed, so the clouding differs from tile to tile.
            double cloud = fbm2(u, v, 8, 4, seed + id);
            glaze = glaze * (0.95 + 0.08 * cloud);
            // a painted diamond motif in the corners where four tiles meet
            double cxl = std::min(lx, ts - lx), cyl = std::min(ly, ts - ly);
            // Each tile paints a triangle where the distances to its two nearest sides add up to
            // less than about 14 pixels. Four such triangles around a crossing form one diamond.
            double motif = smoothstep(15.0, 13.5, cxl + cyl);
            Col motifCol = dark ? rgb8(232, 196, 92) : rgb8(178, 62, 40);
            // Multiplying by the tile mask keeps the motif off the grout.
            glaze = mix(glaze, motifCol, motif * tile);
            double grout = 0.4 * fbm2(u, v, 32, 2, seed + 99);
            Col groutCol = rgb8(150, 146, 138) * (0.9 + 0.15 * grout);
            height.at(x, y) = tile * (1.5 + 1.5 * bevel) + 0.1 * cloud;
            albedo.at(x, y) = mix(groutCol, glaze, tile);
        }
    Gray shade = reliefShade(height, 1.0);
    // The high power gives small, sharp reflections along the bevels, as on glazed ceramic.
    Gray shine = specular(height, 1.0, 60);
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double u = (x + 0.5) / N, v = (y + 0.5) / N;
            double sheen = 0.06 * smoothstep(-0.2, 0.6, fbm2(u + v * 0.5, v, 2, 2, seed + 7));
            img.at(x, y) = albedo.at(x, y) * (0.45 + 0.55 * shade.at(x, y)) +
                           Col(1, 1, 1) * (0.45 * shine.at(x, y) + sheen);
        }
    return img;
}

// ---------------------------------------------------------------- bricks

Image textureBricks() {
    const uint32_t seed = 71;
    // The number of rows must be even so that the half-brick offset also alternates from the last
    // row to the first.
    const int rows = 8, perRow = 4;
    const double bh = double(N) / rows, bw = double(N) / perRow;
    Gray height(N, N);
    Image albedo(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double u = (x + 0.5) / N, v = (y + 0.5) / N;
            int r = int((y + 0.5) / bh);
            double off = (r & 1) ? bw * 0.5 : 0.0;
            // Wraps the half brick that sticks out on the right back to the left. In a shifted row
            // x = 250 gives 282.5 - 256 = 26.5, which is brick 0, so both halves share one number
            // and one colour.
            double xs = std::fmod((x + 0.5) + off, double(N));
            int c = int(xs / bw);
            double lx = xs - c * bw, ly = (y + 0.5) - r * bh;
            // ragged brick edges
            double rag = 0.9 * fbm2(u, v, 32, 2, seed + 1);
            // The noise is added to the distance itself, so it moves the outline of the brick in
            // and out by up to about a pixel.
            double edge = std::min(std::min(lx, bw - lx), std::min(ly, bh - ly)) + rag;
            double brick = smoothstep(1.8, 3.2, edge);
            int id = r * perRow + c;
            // Chooses one of three brick colours, with limits at 0.4 and 0.75; further draws for
            // the same brick set its brightness and whether it has soot.
            double t = rnd(id, 0, 0, seed);
            Col base =
                t < 0.4 ? rgb8(160, 68, 46) : (t < 0.75 ? rgb8(176, 88, 56) : rgb8(134, 58, 44));
            base = base * (0.88 + 0.2 * rnd(id, 1, 0, seed));
            double surf = fbm2(u, v, 16, 4, seed + 2);
            double pits = smoothstep(0.55, 0.75, fbm2(u, v, 48, 2, seed + 3));
            Col bc = base * (0.9 + 0.18 * surf) * (1 - 0.25 * pits);
            // soot towards one end of some bricks
            bc = mix(bc, bc * 0.6,
                     smoothstep(0.6, 1.0, lx / bw) * (rnd(id, 2, 0, seed) < 0.3 ? 0.6 : 0.0));
            Col mortar = rgb8(178, 170, 156) * (0.85 + 0.2 * fbm2(u, v, 32, 2, seed + 4));
            // Pits lower the brick's surface as well as darkening it, so the relief matches the
            // paint. The mortar stays close to zero.
            height.at(x, y) = brick * (2.5 + 0.6 * surf - 0.8 * pits) + (1 - brick) * 0.3 * surf;
            albedo.at(x, y) = mix(mortar, bc, brick);
        }
    Gray shade = reliefShade(height, 1.0);
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) img.at(x, y) = albedo.at(x, y) * (0.4 + 0.6 * shade.at(x, y));
    return img;
}

// ---------------------------------------------------------------- marble

Image textureMarble() {
    const uint32_t seed = 81;
    return render([&](int, int, double u, double v) {
        double t = turb2(u, v, 2, 6, seed);
        double w = fbm2(u, v, 2, 5, seed + 1);
        // integer wave counts along u and v keep the veins tileable
        double s = std::sin((u * 1 + v * 1 + 1.1 * t + 0.35 * w) * 2 * kPi);
        // Veins run where the sine crosses zero. At |s| = 0.1 the vein is down to 0.35 while the
        // halo is still 0.73, so a thin dark line lies inside a wide pale one.
        double vein = std::pow(1 - std::fabs(s), 10.0);
        double halo = std::pow(1 - std::fabs(s), 3.0);
        // A second set with other wave counts crosses the first at an angle, and its higher
        // exponent makes it much finer.
        double s2 = std::sin((u * 2 - v * 1 + 0.9 * turb2(u, v, 4, 5, seed + 2)) * 2 * kPi);
        double fine = std::pow(1 - std::fabs(s2), 28.0);
        double cloud = fbm2(u, v, 3, 5, seed + 3);
        Col base = mix(rgb8(238, 236, 232), rgb8(212, 212, 214), clamp01(0.5 + 0.9 * cloud));
        // The wide halo goes on before the narrow veins, so the dark lines stay crisp on top of
        // it.
        Col c = mix(base, rgb8(176, 178, 186), halo * 0.35);
        c = mix(c, rgb8(84, 88, 100), vein * 0.8);
        c = mix(c, rgb8(140, 132, 124), fine * 0.5);
        c = mix(c, rgb8(214, 200, 178), smoothstep(0.2, 0.7, fbm2(u, v, 2, 3, seed + 4)) * 0.2);
        return c;
    });
}

// ---------------------------------------------------------------- fallback

Image textureMissing() {
    // Magenta and near-black squares with a light diagonal cross in each
    // magenta square: impossible to mistake for a real surface.
    const int n = 128, sq = 16;
    // Has its own size: 128 / 16 gives 8 squares per side, an even number, so the checkerboard
    // also repeats without a break.
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool odd = ((x / sq) + (y / sq)) & 1;
            Col c = odd ? rgb8(24, 24, 28) : rgb8(255, 0, 220);
            int lx = x % sq, ly = y % sq;
            // The two conditions are the square's two diagonals; with 16 pixels they meet lx == ly
            // and lx == 15 - ly.
            if (!odd && (lx == ly || lx == sq - 1 - ly)) c = rgb8(255, 150, 245);
            // Comes after the cross so that the thin dark line on the first row and column also
            // runs over the cross's ends.
            if (lx == 0 || ly == 0) c = c * 0.8;
            img.at(x, y) = c;
        }
    return img;
}

}  // namespace paint
