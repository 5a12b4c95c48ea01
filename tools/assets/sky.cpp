// Sky boxes and the items' reflection picture.
//
// Every sky is a function of the viewing direction only, evaluated at the
// centre of each face pixel, so neighbouring faces meet without a seam.
//
// How a face pixel maps to a direction follows the way the level's sky-box
// node draws its box: face i is a quad through four corners of the cube
// [-1, 1]^3 with texture coordinates (1,0), (1,1), (0,1), (0,0), and the box
// is then scaled by (-1, -1, 1), which turns the corner positions into world
// directions (y up).  The image library hands pictures to OpenGL bottom row
// first (level/ImageLibrary.h), so the bottom row of a face picture is t = 0
// and the pictures look upright in an image viewer as in the game.
#include <unordered_map>

#include "painter.h"

namespace paint {

namespace {

const V3 kCorner[8] = {{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},
                       {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1}};

// corners of each face in drawing order: _negx, _posx, _negy, _posy, _negz, _posz
const int kFace[6][4] = {{3, 2, 6, 7}, {4, 5, 1, 0}, {4, 0, 3, 7},
                         {1, 5, 6, 2}, {7, 6, 5, 4}, {0, 1, 2, 3}};

}  // namespace

V3 cubeFaceDirection(int face, double s, double t) {
    const V3& c0 = kCorner[kFace[face][0]];  // texture (1, 0)
    const V3& c1 = kCorner[kFace[face][1]];  // texture (1, 1)
    const V3& c2 = kCorner[kFace[face][2]];  // texture (0, 1)
    const V3& c3 = kCorner[kFace[face][3]];  // texture (0, 0)
    V3 p = c0 * (s * (1 - t)) + c1 * (s * t) + c2 * ((1 - s) * t) + c3 * ((1 - s) * (1 - t));
    return normalize(V3(-p.x, -p.y, p.z));
}

namespace {

// ---------------------------------------------------------------- shared sky parts

double elevationTan(const V3& d) {
    double h = std::hypot(d.x, d.z);
    return d.y / std::max(h, 1e-6);
}

// Height (as tangent of the elevation) of a ridge line along the horizon.
double ridge(const V3& d, double base, double amp, double freq, uint32_t seed, bool jagged) {
    double h = std::hypot(d.x, d.z);
    double ax = d.x / std::max(h, 1e-6), az = d.z / std::max(h, 1e-6);
    V3 p(ax * freq, 0.37, az * freq);
    double n = 0, a = 1, norm = 0;
    for (int o = 0; o < 6; ++o) {
        double g = gnoise3(p.x, p.y + o * 1.7, p.z, seed + o);
        n += a * (jagged ? (1.0 - 2.0 * std::fabs(g)) : g);
        norm += a;
        a *= 0.5;
        p = p * 2.03;
    }
    return base + amp * (n / norm);
}

// Cloud density on a flat layer above the viewer.
double cloudLayer(const V3& d, double scale, double cover, uint32_t seed, double stretch = 1.0) {
    if (d.y <= 0.0) return 0.0;
    double k = scale / (d.y + 0.12);
    V3 p(d.x * k, 0.5, d.z * k * stretch);
    double n = fbm3(p, 6, seed, 0.52);
    double dens = smoothstep(cover, cover + 0.35, n + 0.5);
    return dens * smoothstep(0.0, 0.18, d.y);
}

Col toneMap(const Col& c) {
    auto f = [](double v) { return 1.0 - std::exp(-v * 1.15); };
    return {f(c.r) / f(1.0), f(c.g) / f(1.0), f(c.b) / f(1.0)};
}

// A fixed set of stars scattered over the sphere, bucketed by the grid cell
// their direction falls into so each lookup only visits nearby stars.
class StarCatalog {
public:
    struct Star {
        V3 dir;
        double bright;
        Col tint;
    };

    // count stars, uniformly spread; bandShare of them crowd around the great
    // circle with normal bandNormal (the galaxy band)
    StarCatalog(int count, uint32_t seed, double cellScale, double bandShare = 0.0,
                V3 bandNormal = V3(0, 1, 0), double bandWidth = 0.2)
        : scale_(cellScale) {
        Rng rng(seed);
        for (int i = 0; i < count; ++i) {
            V3 d;
            bool inBand = rng.uni() < bandShare;
            for (;;) {
                // uniform direction: z uniform in [-1, 1], angle uniform
                double z = rng.range(-1, 1), a = rng.range(0, 2 * kPi), r = std::sqrt(1 - z * z);
                d = V3(r * std::cos(a), r * std::sin(a), z);
                if (!inBand) break;
                double b = dot(d, bandNormal) / bandWidth;
                if (rng.uni() < std::exp(-b * b)) break;
            }
            double m = std::pow(rng.uni(), 7.0);
            double t = rng.uni();
            Col tint =
                t < 0.25 ? Col(0.8, 0.88, 1.0) : (t > 0.88 ? Col(1.0, 0.86, 0.66) : Col(1, 1, 1));
            Star st{d, 0.12 + 2.2 * m, tint};
            cells_[key(d)].push_back(stars_.size());
            stars_.push_back(st);
        }
    }

    // light of the stars near direction d; sharp sets the spot size (larger is smaller)
    Col light(const V3& d, double sharp) const {
        Col sum;
        V3 p = d * scale_;
        int cx = int(std::floor(p.x)), cy = int(std::floor(p.y)), cz = int(std::floor(p.z));
        for (int k = -1; k <= 1; ++k)
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    auto it = cells_.find(pack(cx + i, cy + j, cz + k));
                    if (it == cells_.end()) continue;
                    for (size_t idx : it->second) {
                        const Star& st = stars_[idx];
                        double dist = length(d - st.dir) * scale_;
                        sum += st.tint * (st.bright * std::exp(-dist * dist * sharp));
                    }
                }
        return sum;
    }

private:
    static uint64_t pack(int x, int y, int z) {
        return (uint64_t(uint32_t(x + 100000)) << 42) ^ (uint64_t(uint32_t(y + 100000)) << 21) ^
               uint64_t(uint32_t(z + 100000));
    }
    uint64_t key(const V3& d) const {
        V3 p = d * scale_;
        return pack(int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z)));
    }
    double scale_;
    std::vector<Star> stars_;
    std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};

// ---------------------------------------------------------------- day

Col skyDay(const V3& d) {
    const V3 sun = normalize(V3(0.55, 0.42, -0.72));
    double e = d.y;
    double cs = dot(d, sun);
    Col horizon = rgb8(196, 222, 246), zenith = rgb8(52, 112, 210);
    Col sky = mix(horizon, zenith, std::pow(clamp01(e), 0.5));
    sky += Col(1.0, 0.9, 0.7) * (0.22 * std::pow(std::max(cs, 0.0), 8.0));
    // clouds
    double dens = cloudLayer(d, 1.3, 0.42, 7);
    if (dens > 0) {
        double k = 1.3 / (d.y + 0.12);
        V3 toSun = normalize(V3(sun.x, 0, sun.z)) * 0.12;
        V3 p(d.x * k, 0.5, d.z * k);
        double lit = fbm3(p, 6, 7, 0.52) - fbm3(p + toSun, 6, 7, 0.52);
        Col cloud = mix(rgb8(168, 178, 198), rgb8(255, 255, 255), clamp01(0.62 + 2.8 * lit));
        cloud += Col(1.0, 0.95, 0.8) * (0.25 * std::pow(std::max(cs, 0.0), 6.0));
        sky = mix(sky, cloud, dens * 0.95);
    }
    // sun disc and glow
    sky += Col(1.0, 0.95, 0.8) *
           (0.9 * std::pow(std::max(cs, 0.0), 900.0) + 0.35 * std::pow(std::max(cs, 0.0), 60.0));
    if (cs > 0.9993) sky = Col(1.2, 1.15, 1.0);
    // distant hills and land
    double et = elevationTan(d);
    double far = ridge(d, 0.12, 0.09, 2.2, 17, false);
    double nearR = ridge(d, 0.05, 0.05, 3.5, 23, false);
    if (et < far || e < 0) {
        double shade = 0.5 + 0.5 * fbm3(d * 14.0, 3, 29);
        sky = mix(rgb8(120, 152, 156), rgb8(146, 174, 180), shade);
    }
    if (et < nearR || e < 0) {
        double shade = 0.5 + 0.5 * fbm3(d * 22.0, 4, 31);
        Col hills = mix(rgb8(64, 102, 58), rgb8(98, 134, 72), shade);
        hills = mix(hills, rgb8(150, 176, 180), 0.22 * smoothstep(-0.1, nearR, et));  // aerial haze
        double shade2 = 0.5 + 0.5 * fbm3(d * 9.0, 4, 37);
        Col land = mix(rgb8(86, 118, 62), rgb8(58, 88, 44), shade2);
        sky = mix(hills, land, smoothstep(0.0, -0.5, e));
    }
    return sky;
}

// ---------------------------------------------------------------- sunset

Col skySunset(const V3& d) {
    const V3 sun = normalize(V3(-0.78, 0.035, 0.62));
    double e = d.y;
    double cs = dot(d, sun);
    double toward = 0.5 + 0.5 * dot(normalize(V3(d.x, 0, d.z)), normalize(V3(sun.x, 0, sun.z)));
    Col horizonHot = rgb8(255, 168, 72), horizonCool = rgb8(214, 118, 128);
    Col mid = rgb8(130, 80, 130), zenith = rgb8(28, 30, 78);
    Col horizon = mix(horizonCool, horizonHot, std::pow(toward, 2.0));
    double h = clamp01(e);
    Col sky = h < 0.25 ? mix(horizon, mid, smoothstep(0.0, 0.25, h))
                       : mix(mid, zenith, smoothstep(0.25, 0.9, h));
    // long clouds lit from below
    double dens = cloudLayer(d, 0.9, 0.52, 41, 3.5);
    if (dens > 0) {
        Col under = mix(rgb8(84, 50, 92), rgb8(255, 120, 80), std::pow(toward, 1.5));
        Col rim = rgb8(255, 214, 150);
        double k = 0.9 / (d.y + 0.12);
        V3 p(d.x * k, 0.5, d.z * k * 3.5);
        double edge = clamp01(1.0 - (fbm3(p, 6, 41, 0.52) + 0.5 - 0.52) * 2.5);
        Col cloud = mix(under, rim, edge * std::pow(toward, 3.0) * 0.8);
        sky = mix(sky, cloud, dens * 0.9);
    }
    sky += Col(1.0, 0.55, 0.2) * (0.45 * std::pow(std::max(cs, 0.0), 10.0));
    sky += Col(1.0, 0.85, 0.5) * (1.0 * std::pow(std::max(cs, 0.0), 400.0));
    if (cs > 0.9985) sky = Col(1.25, 1.05, 0.7);
    // mountains against the light
    double et = elevationTan(d);
    double far = ridge(d, 0.09, 0.09, 2.6, 43, true);
    double nearR = ridge(d, 0.03, 0.06, 4.0, 47, true);
    if (et < far) sky = mix(rgb8(92, 58, 96), rgb8(150, 84, 96), std::pow(toward, 2.0) * 0.6);
    if (et < nearR || e < 0) {
        Col m = mix(rgb8(44, 28, 52), rgb8(70, 40, 60), std::pow(toward, 2.0));
        if (e < 0) m = mix(m, rgb8(22, 14, 28), smoothstep(0.0, -0.4, e));
        sky = m;
    }
    return sky;
}

// ---------------------------------------------------------------- night

Col skyNight(const V3& d) {
    const V3 moon = normalize(V3(-0.42, 0.46, -0.78));
    const V3 band = normalize(V3(0.35, 0.55, 0.76));
    double e = d.y;
    Col sky = mix(rgb8(22, 34, 66), rgb8(3, 5, 16), std::pow(clamp01(e), 0.45));
    // the galaxy: a faint band of light with dark lanes
    double bd = dot(d, band);
    double glow = std::exp(-(bd / 0.2) * (bd / 0.2));
    double cloud = 0.5 + 0.5 * fbm3(d * 4.0, 6, 53);
    double lanes = smoothstep(0.45, 0.7, 0.5 + 0.5 * fbm3(d * 7.0 + V3(3, 1, 2), 5, 59));
    sky += rgb8(110, 120, 160) * (glow * cloud * (1.0 - 0.7 * lanes) * 0.45);
    static const StarCatalog stars(9000, 61, 60.0, 0.45, band, 0.22);
    sky += stars.light(d, 14.0);
    // moon with its halo
    double cm = dot(d, moon);
    double ang = std::acos(std::min(1.0, std::max(-1.0, cm)));
    const double mr = 0.05;
    sky += rgb8(150, 170, 210) * (0.35 * std::exp(-ang / 0.12) + 0.15 * std::exp(-ang / 0.4));
    if (ang < mr) {
        // local coordinates on the disc
        V3 ux = normalize(cross(moon, V3(0, 1, 0)));
        V3 uy = cross(ux, moon);
        V3 off = d * (1.0 / std::max(cm, 1e-6)) - moon;
        double px = dot(off, ux) / std::tan(mr), py = dot(off, uy) / std::tan(mr);
        double pz = std::sqrt(std::max(0.0, 1 - px * px - py * py));
        V3 n(px, py, pz);
        double lit = clamp01(dot(n, normalize(V3(-0.6, 0.3, 0.75))) * 1.3 + 0.1);
        double maria = smoothstep(0.1, 0.5, fbm3(n * 2.5, 5, 71) + 0.3);
        Col surf = mix(rgb8(240, 236, 220), rgb8(170, 170, 168), maria * 0.6);
        Col m = surf * (0.08 + 0.92 * lit);
        sky = mix(sky, m, smoothstep(mr, mr * 0.97, ang));
    }
    // dark hills with a faint glow above the horizon
    double et = elevationTan(d);
    sky += rgb8(40, 60, 100) * (0.25 * std::exp(-std::max(et, 0.0) / 0.08));
    double hill = ridge(d, 0.02, 0.05, 3.0, 73, false);
    if (et < hill) {
        Col h = rgb8(8, 12, 22);
        sky = mix(h, rgb8(2, 3, 8), smoothstep(0.0, -0.3, e));
        // a few lit windows of far-away houses
        static const StarCatalog windows(1500, 79, 160.0, 1.0, V3(0, 1, 0), 0.03);
        double win = luminance(windows.light(d, 30.0)) * smoothstep(hill - 0.05, hill - 0.015, et);
        sky += rgb8(255, 200, 110) * (win * 0.9);
    }
    return sky;
}

// ---------------------------------------------------------------- nebula

Col skyNebula(const V3& d) {
    Col sky = rgb8(2, 2, 8);
    V3 p = d * 1.6;
    V3 warp(fbm3(p + V3(5, 0, 0), 4, 83), fbm3(p + V3(0, 5, 0), 4, 89),
            fbm3(p + V3(0, 0, 5), 4, 97));
    V3 q = p + warp * 1.2;
    double a = 0.5 + 0.5 * fbm3(q, 5, 101, 0.45);
    double b = 0.5 + 0.5 * fbm3(q * 1.4 + V3(2, 2, 2), 5, 103, 0.45);
    double gasA = std::pow(smoothstep(0.38, 0.85, a), 1.6);
    double gasB = std::pow(smoothstep(0.45, 0.9, b), 1.8);
    sky += rgb8(200, 40, 150) * (gasA * 0.85);
    sky += rgb8(40, 150, 210) * (gasB * 0.75);
    sky += rgb8(255, 200, 160) * (std::pow(gasA * gasB, 1.2) * 0.9);
    double dust = smoothstep(0.55, 0.8, 0.5 + 0.5 * fbm3(q * 2.3, 5, 107));
    sky = sky * (1.0 - 0.6 * dust);
    static const StarCatalog stars(7000, 109, 60.0);
    sky += stars.light(d, 14.0);
    // a banded gas giant
    const V3 planet = normalize(V3(0.62, 0.32, 0.72));
    const double pr = 0.2;
    double cp = dot(d, planet);
    double ang = std::acos(std::min(1.0, std::max(-1.0, cp)));
    V3 ux = normalize(cross(planet, V3(0.2, 1, 0)));
    V3 uy = cross(ux, planet);
    V3 off = d * (1.0 / std::max(cp, 1e-6)) - planet;
    double px = dot(off, ux) / std::tan(pr), py = dot(off, uy) / std::tan(pr);
    double r2 = px * px + py * py;
    V3 light = normalize(V3(-0.7, 0.35, 0.6));
    // ring behind and in front of the planet
    double rx = px, ry = py / 0.28;  // tilted ring seen at a slant
    double rr = std::sqrt(rx * rx + ry * ry);
    double ringBand = smoothstep(1.35, 1.4, rr) * smoothstep(2.1, 2.0, rr) *
                      (0.6 + 0.4 * std::sin(rr * 40.0)) * (rr < 1.7 || rr > 1.78 ? 1.0 : 0.25);
    bool ringInFront = py < 0;
    Col ringCol = rgb8(214, 190, 160) * (0.55 + 0.45 * clamp01(0.5 - 0.5 * px));
    if (cp > 0 && !ringInFront && ringBand > 0) sky = mix(sky, ringCol, ringBand * 0.85);
    if (cp > 0 && r2 < 1.0) {
        double pz = std::sqrt(1 - r2);
        V3 n(px, py, pz);
        double lat = py + 0.08 * fbm3(n * 4.0, 4, 131);
        double bands = 0.5 + 0.5 * std::sin(lat * 18.0 + 2.0 * fbm3(n * 3.0, 3, 137));
        Col surf = mix(rgb8(196, 150, 110), rgb8(236, 214, 170), bands);
        surf = mix(surf, rgb8(170, 90, 60),
                   smoothstep(0.6, 0.9, std::fabs(fbm3(n * 5.0, 3, 139))) * 0.5);
        double lit = clamp01(dot(n, light) * 1.2 + 0.05);
        Col c = surf * (0.04 + 0.96 * lit);
        c += rgb8(120, 170, 255) *
             (0.35 * std::pow(1 - pz, 3.0) * lit);  // thin atmosphere at the limb
        sky = mix(sky, c, smoothstep(1.0, 0.985, r2));
    }
    if (cp > 0 && ringInFront && ringBand > 0) sky = mix(sky, ringCol, ringBand * 0.85);
    (void)ang;
    return sky;
}

}  // namespace

Image skyFace(const std::string& sky, int face, int size) {
    Col (*fn)(const V3&) = nullptr;
    if (sky == "day")
        fn = skyDay;
    else if (sky == "sunset")
        fn = skySunset;
    else if (sky == "night")
        fn = skyNight;
    else if (sky == "nebula")
        fn = skyNebula;
    else
        throw std::runtime_error("unknown sky " + sky);
    // 2 x 2 samples per pixel, all inside the pixel, so edge pixels of
    // neighbouring faces still describe neighbouring directions
    Image img(size, size);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            Col sum;
            for (int b = 0; b < 2; ++b)
                for (int a = 0; a < 2; ++a) {
                    double s = (i + 0.25 + 0.5 * a) / size;
                    double down = (j + 0.25 + 0.5 * b) / size;  // from the picture's top
                    double t = 1.0 - down;
                    sum += fn(cubeFaceDirection(face, s, t));
                }
            img.at(i, j) = toneMap(sum * 0.25);
        }
    return img;
}

// ---------------------------------------------------------------- sphere map

Image sphereMap() {
    // A mirror ball seen from the front, the way OpenGL's sphere-map texture
    // generation reads it: the picture's top is up in eye space.
    const int n = 256, S = 3;
    auto env = [](const V3& r) {
        double e = r.y;
        Col sky = mix(rgb8(210, 226, 246), rgb8(90, 140, 220), std::pow(clamp01(e), 0.6));
        Col ground = mix(rgb8(156, 146, 132), rgb8(92, 84, 78), std::pow(clamp01(-e), 0.5));
        Col c = e >= 0 ? sky : ground;
        c += Col(1, 1, 1) * (0.25 * std::exp(-std::fabs(e) / 0.03));  // bright horizon line
        // soft key light at the upper left, behind the viewer
        V3 key = normalize(V3(-0.45, 0.55, 0.7));
        double ck = dot(r, key);
        c += Col(1, 1, 1) *
             (1.6 * smoothstep(0.93, 0.97, ck) + 0.3 * std::pow(std::max(ck, 0.0), 8.0));
        // a smaller warm light to the right
        V3 fill = normalize(V3(0.8, 0.25, 0.3));
        c += Col(1.0, 0.85, 0.6) * (0.9 * smoothstep(0.985, 0.995, dot(r, fill)));
        return c;
    };
    Image hi(n * S, n * S);
    for (int y = 0; y < n * S; ++y)
        for (int x = 0; x < n * S; ++x) {
            double px = ((x + 0.5) / (n * S)) * 2 - 1;
            double py = 1 - ((y + 0.5) / (n * S)) * 2;
            double rr = px * px + py * py;
            if (rr > 0.995) {
                px /= std::sqrt(rr / 0.995);
                py /= std::sqrt(rr / 0.995);
                rr = 0.995;
            }
            V3 nrm(px, py, std::sqrt(1 - rr));
            V3 r = V3(0, 0, -1) + nrm * (2 * nrm.z);
            // grazing reflections near the rim are brighter (Fresnel), which
            // makes the translucent balls read as glass
            double rim = smoothstep(0.55, 0.995, rr);
            hi.at(x, y) = toneMap(mix(env(r), Col(1.1, 1.1, 1.15), 0.45 * rim * rim));
        }
    return downsample(hi, S);
}

}  // namespace paint
