// Shared pieces of the procedural image painter: colours, images, hashing,
// tileable noise and cellular patterns.  Everything is deterministic: the same
// seed gives the same pixels on every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace paint {

// Colours and heights stay unclamped doubles while a picture is built and become bytes only when
// the save functions pass them through to8. The noise and cell functions draw their randomness
// from hash, a pure function of lattice coordinates and seed, so pixels may be computed in any
// order; Rng is a stream instead, whose values depend on the order of calls. The 2D patterns tile
// because wrapi folds lattice indices before they are hashed, and blur and reliefShade fold pixel
// indices the same way, so opposite edges meet.
constexpr double kPi = 3.14159265358979323846;

// Components are nominally 0 to 1 but nothing here clamps them, so sums may overshoot and be
// scaled back later. Multiplying two colours works per channel, which tints one by the other.
struct Col {
    double r = 0, g = 0, b = 0;
    Col() = default;
    Col(double r_, double g_, double b_) : r(r_), g(g_), b(b_) {}
    Col operator+(const Col& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Col operator-(const Col& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Col operator*(double k) const { return {r * k, g * k, b * k}; }
    Col operator*(const Col& o) const { return {r * o.r, g * o.g, b * o.b}; }
    Col& operator+=(const Col& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        return *this;
    }
};

inline Col rgb8(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

inline double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline Col mix(const Col& a, const Col& b, double t) {
    return a + (b - a) * t;
}
// Clamps the position between the edges to 0..1, then eases it so the slope is zero at both ends:
// smoothstep(0, 1, 0.25) gives 0.0625 * 2.5 = 0.156. With e0 above e1 the ramp falls instead of
// rising; equal edges would divide by zero.
inline double smoothstep(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Uses floor, not truncation, so negative input also lands in 0..1: fract(-0.25) is 0.75.
inline double fract(double x) {
    return x - std::floor(x);
}
// The % operator keeps the sign of i, so a negative remainder is lifted by n: wrapi(-1, 256) is
// 255. n must be positive.
inline int wrapi(int i, int n) {
    int m = i % n;
    return m < 0 ? m + n : m;
}
inline double luminance(const Col& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
// Moves each channel away from or towards the grey of equal luminance: k = 0 gives that grey, 1
// leaves the colour alone, and above 1 channels may leave 0..1. Luminance is kept because its
// three weights add up to 1.
inline Col saturate(const Col& c, double k) {
    double l = luminance(c);
    return {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
}

struct V3 {
    double x = 0, y = 0, z = 0;
    V3() = default;
    V3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(double k) const { return {x * k, y * k, z * k}; }
};
inline double dot(const V3& a, const V3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const V3& a) {
    return std::sqrt(dot(a, a));
}
// A zero vector comes back unchanged, which avoids a division by zero; callers can't count on
// length 1 in that case.
inline V3 normalize(const V3& a) {
    double l = length(a);
    return l > 0 ? a * (1.0 / l) : a;
}

// ---------------------------------------------------------------- images

struct Image {
    int w = 0, h = 0;
    // Row by row, w * h entries, with pixel (x, y) at y * w + x.
    std::vector<Col> px;
    Image() = default;
    Image(int w_, int h_, Col fill = Col()) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
    // No bounds check: x and y must lie inside the image. Use wrap for neighbours that may fall
    // over an edge.
    Col& at(int x, int y) { return px[size_t(y) * w + x]; }
    const Col& at(int x, int y) const { return px[size_t(y) * w + x]; }
    Col& wrap(int x, int y) { return at(wrapi(x, w), wrapi(y, h)); }
    const Col& wrap(int x, int y) const { return at(wrapi(x, w), wrapi(y, h)); }
    // bilinear sample with wrap-around, coordinates in pixels (pixel centres at +0.5)
    Col sampleWrap(double x, double y) const {
        // Shifts from pixel-centre coordinates to indices, so that sampling at 0.5 returns pixel 0
        // exactly. At x = 0 this gives -0.5, hence x0 = -1 and fx = 0.5: an even blend of the last
        // and first columns.
        x -= 0.5;
        y -= 0.5;
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        double fx = x - x0, fy = y - y0;
        Col a = mix(wrap(x0, y0), wrap(x0 + 1, y0), fx);
        Col b = mix(wrap(x0, y0 + 1), wrap(x0 + 1, y0 + 1), fx);
        return mix(a, b, fy);
    }
};

struct Gray {
    int w = 0, h = 0;
    std::vector<double> v;
    Gray() = default;
    Gray(int w_, int h_, double fill = 0) : w(w_), h(h_), v(size_t(w_) * h_, fill) {}
    double& at(int x, int y) { return v[size_t(y) * w + x]; }
    double at(int x, int y) const { return v[size_t(y) * w + x]; }
    double wrap(int x, int y) const { return at(wrapi(x, w), wrapi(y, h)); }
    // Repeats the edge value for outside positions, for fields that don't tile; wrap would bring
    // in the opposite edge.
    double clampAt(int x, int y) const {
        return at(std::min(std::max(x, 0), w - 1), std::min(std::max(y, 0), h - 1));
    }
};

// Clamps before rounding to nearest, so overshooting colours saturate instead of wrapping round in
// the byte: 1.3 gives 255, and 0.5 gives 127.5, rounded to 128.
inline int to8(double v) {
    return int(std::lround(clamp01(v) * 255.0));
}

// Writes a binary PPM: a text header, then three bytes per pixel, row y = 0 first, which viewers
// show at the top. Throws if the file can't be opened.
inline void savePPM(const Image& img, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fprintf(f, "P6\n%d %d\n255\n", img.w, img.h);
    std::vector<unsigned char> row(size_t(img.w) * 3);
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            const Col& c = img.at(x, y);
            row[3 * x] = (unsigned char)to8(c.r);
            row[3 * x + 1] = (unsigned char)to8(c.g);
            row[3 * x + 2] = (unsigned char)to8(c.b);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
}

// RGBA as a PAM file (alpha given separately)
inline void savePAM(const Image& img, const Gray& alpha, const std::string& path) {
    // Opened in binary mode because text mode on Windows would expand every byte of value 10 into
    // two and corrupt the pixels.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                 img.w, img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const Col& c = img.at(x, y);
            // Alpha is read at the image's own coordinates, so it must be at least as large as the
            // image.
            unsigned char p[4] = {(unsigned char)to8(c.r), (unsigned char)to8(c.g),
                                  (unsigned char)to8(c.b), (unsigned char)to8(alpha.at(x, y))};
            std::fwrite(p, 1, 4, f);
        }
    std::fclose(f);
}

// Reads a binary PGM into values from 0 to 1, byte 255 becoming 1.0. Anything but a P5 header with
// maximum 255 throws, as does pixel data shorter than w * h bytes.
inline Gray loadPGM(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + path);
    int w = 0, h = 0, maxv = 0;
    if (std::fscanf(f, "P5 %d %d %d", &w, &h, &maxv) != 3 || maxv != 255)
        throw std::runtime_error(path + ": not an 8-bit PGM");
    // Exactly one whitespace byte separates the header from the pixels. A space in the fscanf
    // format would skip more, and could swallow leading pixels whose values happen to be
    // whitespace codes.
    std::fgetc(f);
    Gray g(w, h);
    std::vector<unsigned char> buf(size_t(w) * h);
    if (std::fread(buf.data(), 1, buf.size(), f) != buf.size())
        throw std::runtime_error(path + ": short PGM");
    std::fclose(f);
    for (size_t i = 0; i < buf.size(); ++i) g.v[i] = buf[i] / 255.0;
    return g;
}

// Box-filter reduction by an integer factor (for supersampled drawings).
inline Image downsample(const Image& src, int k) {
    // Integer division drops leftover columns and rows: a width of 10 with k = 4 gives 2 output
    // pixels, from source columns 0 to 7.
    Image out(src.w / k, src.h / k);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            Col s;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) s += src.at(x * k + i, y * k + j);
            out.at(x, y) = s * (1.0 / (k * k));
        }
    return out;
}

// Same reduction for a single channel, so a mask drawn at a multiple of the final size gets soft
// edges: 4 set pixels in a 4 x 4 block give 0.25.
inline Gray downsample(const Gray& src, int k) {
    Gray out(src.w / k, src.h / k);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            double s = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) s += src.at(x * k + i, y * k + j);
            out.at(x, y) = s / (k * k);
        }
    return out;
}

// ---------------------------------------------------------------- hashing

inline uint32_t hash32(uint32_t x) {
    // Alternating shifts and multiplications spread each input bit over the word, so neighbouring
    // lattice cells get unrelated values. Zero maps to zero; hash mixes in the seed before calling
    // this.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Absorbs one coordinate at a time, mixing in between, so the order of arguments matters: cell (1,
// 2) does not simply share the value of cell (2, 1). Negative coordinates are fine, as the casts
// to unsigned wrap.
inline uint32_t hash(int a, int b = 0, int c = 0, uint32_t seed = 0) {
    uint32_t h = hash32(uint32_t(a) * 0x9E3779B1U ^ seed);
    h = hash32(h ^ (uint32_t(b) * 0x85EBCA77U));
    h = hash32(h ^ (uint32_t(c) * 0xC2B2AE3DU));
    return h;
}
inline double rnd(int a, int b = 0, int c = 0, uint32_t seed = 0) {
    // Keeps the top 24 bits and divides by 2^24, so the result can be 0 but never reaches 1.
    return (hash(a, b, c, seed) >> 8) * (1.0 / 16777216.0);
}

// Small sequential generator for scattering things (blades, scratches, stars).
struct Rng {
    uint64_t s;
    // The added constant gives seed 0 a nonzero start. A zero state would be stuck, since shifting
    // and xoring zero yields zero again.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // Advances the whole 64-bit state but returns only its upper half. Adding or removing a
        // call shifts every later value of the stream, and so changes the picture.
        return uint32_t(s >> 32);
    }
    double uni() { return (next() >> 8) * (1.0 / 16777216.0); }
    double range(double a, double b) { return a + (b - a) * uni(); }
};

// ---------------------------------------------------------------- tileable 2D noise

inline double fade(double t) {
    // Has zero first and second derivatives at 0 and 1, so noise cells join without visible
    // creases along the lattice lines.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Gradient noise on an integer lattice that repeats every (px, py) cells.
inline double gnoise2(double x, double y, int px, int py, uint32_t seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Picks a unit vector for a corner from its wrapped index, but takes the offset to the sample
    // unwrapped. With px = 4, corner 4 therefore has the gradient of corner 0 and the pattern
    // continues across the seam.
    auto grad = [&](int ix, int iy, double dx, double dy) {
        double a = rnd(wrapi(ix, px), wrapi(iy, py), 0, seed) * 2 * kPi;
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    double n00 = grad(x0, y0, fx, fy), n10 = grad(x0 + 1, y0, fx - 1, fy);
    double n01 = grad(x0, y0 + 1, fx, fy - 1), n11 = grad(x0 + 1, y0 + 1, fx - 1, fy - 1);
    double u = fade(fx), v = fade(fy);
    // The blend of unit gradients peaks near 0.707, at a cell's centre, so 1.41 stretches it to
    // about 1. At lattice points the result is 0.
    return lerp(lerp(n00, n10, u), lerp(n01, n11, u), v) * 1.41;  // about -1..1
}

// Fractal sum over a tile: u, v in [0, 1), base frequency f (cells per tile).
inline double fbm2(double u, double v, int f, int octaves, uint32_t seed, double gain = 0.5) {
    double sum = 0, amp = 1, norm = 0;
    int fx = f, fy = f;
    for (int o = 0; o < octaves; ++o) {
        // Frequency and repeat period double together, so each octave still closes at the tile
        // edge. The seed offset keeps octaves from sharing gradients, which would line up their
        // features.
        sum += amp * gnoise2(u * fx, v * fy, fx, fy, seed + 101u * o);
        norm += amp;
        amp *= gain;
        fx *= 2;
        fy *= 2;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count: three
    // octaves at gain 0.5 are divided by 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

// Anisotropic version: separate base frequencies along u and v.
inline double fbm2a(double u, double v, int fu, int fv, int octaves, uint32_t seed,
                    double gain = 0.5) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * gnoise2(u * fu, v * fv, fu, fv, seed + 101u * o);
        norm += amp;
        amp *= gain;
        fu *= 2;
        fv *= 2;
    }
    return sum / norm;
}

// Sums absolute values, which folds the noise at its zero crossings into sharp creases. The result
// is therefore never negative, unlike that of fbm2.
inline double turb2(double u, double v, int f, int octaves, uint32_t seed) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * std::fabs(gnoise2(u * f, v * f, f, f, seed + 77u * o));
        norm += amp;
        amp *= 0.5;
        f *= 2;
    }
    return sum / norm;
}

// ---------------------------------------------------------------- 3D noise (skies)

inline double gnoise3(double x, double y, double z, uint32_t seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y)), z0 = int(std::floor(z));
    double fx = x - x0, fy = y - y0, fz = z - z0;
    auto grad = [&](int ix, int iy, int iz, double dx, double dy, double dz) {
        uint32_t h = hash(ix, iy, iz, seed);
        // twelve edge directions of a cube
        static const double g[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                        {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                        {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
        const double* v = g[h % 12];
        return v[0] * dx + v[1] * dy + v[2] * dz;
    };
    double u = fade(fx), v = fade(fy), w = fade(fz);
    double a = lerp(grad(x0, y0, z0, fx, fy, fz), grad(x0 + 1, y0, z0, fx - 1, fy, fz), u);
    double b =
        lerp(grad(x0, y0 + 1, z0, fx, fy - 1, fz), grad(x0 + 1, y0 + 1, z0, fx - 1, fy - 1, fz), u);
    double c =
        lerp(grad(x0, y0, z0 + 1, fx, fy, fz - 1), grad(x0 + 1, y0, z0 + 1, fx - 1, fy, fz - 1), u);
    double d = lerp(grad(x0, y0 + 1, z0 + 1, fx, fy - 1, fz - 1),
                    grad(x0 + 1, y0 + 1, z0 + 1, fx - 1, fy - 1, fz - 1), u);
    return lerp(lerp(a, b, v), lerp(c, d, v), w);
}

// Neighbouring points get neighbouring values anywhere in space, so sampling by direction lets
// separately drawn sky faces meet without a seam. As nothing tiles, lac may be fractional.
inline double fbm3(const V3& p, int octaves, uint32_t seed, double gain = 0.5, double lac = 2.0) {
    double sum = 0, amp = 1, norm = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * gnoise3(p.x * f, p.y * f, p.z * f, seed + 31u * o);
        norm += amp;
        amp *= gain;
        f *= lac;
    }
    return sum / norm;
}

// ---------------------------------------------------------------- tileable cells

struct CellHit {
    // The large starting values let the first candidate replace f1 whatever its distance.
    double f1 = 1e9, f2 = 1e9;  // distances to the nearest and second nearest point (cell units)
    int id = 0;                 // identifier of the nearest cell (wrapped index)
    double dx = 0, dy = 0;      // offset from the nearest point to the sample
};

// Jittered-grid cellular pattern of n x n cells over the tile, u, v in [0, 1).
inline CellHit cells2(double u, double v, int n, uint32_t seed, double jitter = 0.8) {
    double x = u * n, y = v * n;
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    CellHit hit;
    // Searches two cells each way, since jitter can put the nearest or second nearest point
    // outside the sample's own cell.
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            int gx = cx + i, gy = cy + j;
            // The wrapped index picks the jitter while the unwrapped one places the point. With n
            // = 8, cell -1 uses the offset of cell 7 but stays just left of the tile, so distances
            // across the seam are right.
            int wx = wrapi(gx, n), wy = wrapi(gy, n);
            double px = gx + 0.5 + (rnd(wx, wy, 1, seed) - 0.5) * jitter;
            double py = gy + 0.5 + (rnd(wx, wy, 2, seed) - 0.5) * jitter;
            double ddx = x - px, ddy = y - py;
            double d = std::sqrt(ddx * ddx + ddy * ddy);
            if (d < hit.f1) {
                // The old nearest point becomes the second nearest; without this step first, f2
                // would lose it. The difference f2 - f1 falls to 0 on the line between two cells.
                hit.f2 = hit.f1;
                hit.f1 = d;
                hit.id = wy * n + wx;
                hit.dx = ddx;
                hit.dy = ddy;
            } else if (d < hit.f2) {
                hit.f2 = d;
            }
        }
    return hit;
}

// Distance to the border of the nearest cell (exact for Voronoi cells).
inline double cellBorder(double u, double v, int n, uint32_t seed, double jitter, int* idOut) {
    double x = u * n, y = v * n;
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    double best = 1e9, bpx = 0, bpy = 0;
    int bid = 0;
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            int gx = cx + i, gy = cy + j, wx = wrapi(gx, n), wy = wrapi(gy, n);
            double px = gx + 0.5 + (rnd(wx, wy, 1, seed) - 0.5) * jitter;
            double py = gy + 0.5 + (rnd(wx, wy, 2, seed) - 0.5) * jitter;
            // Left squared, as it only serves comparisons.
            double d = (x - px) * (x - px) + (y - py) * (y - py);
            if (d < best) {
                best = d;
                bpx = px;
                bpy = py;
                bid = wy * n + wx;
            }
        }
    double border = 1e9;
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            int gx = cx + i, gy = cy + j, wx = wrapi(gx, n), wy = wrapi(gy, n);
            double px = gx + 0.5 + (rnd(wx, wy, 1, seed) - 0.5) * jitter;
            double py = gy + 0.5 + (rnd(wx, wy, 2, seed) - 0.5) * jitter;
            // Skips the nearest point itself. Exact comparison works because both passes compute
            // the position by the same expression.
            if (px == bpx && py == bpy) continue;
            double mx = (px + bpx) * 0.5, my = (py + bpy) * 0.5;
            double nx = px - bpx, ny = py - bpy;
            double nl = std::sqrt(nx * nx + ny * ny);
            if (nl < 1e-9) continue;
            // Projects the way from the sample to the midpoint onto the direction between the two
            // points. With the nearest at 0.5, a neighbour at 1.5 and the sample at 0.7 on one
            // line, the midpoint is 1.0 and the distance 0.3.
            double d = ((mx - x) * nx + (my - y) * ny) / nl;
            border = std::min(border, d);
        }
    if (idOut) *idOut = bid;
    return border;
}

// ---------------------------------------------------------------- shading helpers

// Wrap-around box blur, repeated passes of radius 1.
inline Gray blur(const Gray& src, int passes) {
    Gray a = src;
    for (int p = 0; p < passes; ++p) {
        // Each pass writes to a fresh field, because its sums need neighbours not yet blurred.
        // More passes approach a Gaussian; zero passes return a plain copy.
        Gray b(a.w, a.h);
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                double s = 0;
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i) s += a.wrap(x + i, y + j);
                b.at(x, y) = s / 9.0;
            }
        a = b;
    }
    return a;
}

// Lambert-like relief shading of a tileable height field (heights in pixels).
inline Gray reliefShade(const Gray& h, double strength,
                        V3 light = normalize(V3(-0.55, -0.6, 0.6))) {
    Gray out(h.w, h.h);
    // The brightness of level ground, used as divisor so that flat areas come out as 1 and the
    // result can multiply a colour directly. The light's z must be positive.
    double flat = light.z;
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x) {
            // Central difference: height change over two pixels, halved to a slope per pixel.
            // Wrapping keeps the shading continuous over the tile's edges.
            double dx = (h.wrap(x + 1, y) - h.wrap(x - 1, y)) * 0.5 * strength;
            double dy = (h.wrap(x, y + 1) - h.wrap(x, y - 1)) * 0.5 * strength;
            V3 n = normalize(V3(-dx, -dy, 1));
            // Slopes facing away from the light stop at 0, while those facing it exceed 1, up to
            // about 1.69 with the default light. That light brightens heights rising with x and y.
            out.at(x, y) = std::max(0.0, dot(n, light)) / flat;
        }
    return out;
}

}  // namespace paint
