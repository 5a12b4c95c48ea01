#pragma once

// Picture files written byte by byte for the tests, so that what a test
// expects of the image library does not rest on the library itself. A
// picture is given as a function of (x, y), y counted from the TOP row, the
// way an image viewer shows the picture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// A folder of its own under the test's temporary folder, removed with the
// object; ok() is false when it could not be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "coilquest_pictures") {
        std::string pattern = testing::TempDir() + prefix + "_XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~ScratchFolder() {
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool ok() const { return !dir_.empty(); }
    const std::string& path() const { return dir_; }
    std::string operator/(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

struct Rgba8 {
    unsigned char r, g, b, a;
};
using PictureFunction = std::function<Rgba8(int x, int yFromTop)>;

// How the file stores its rows; both are valid in TGA and BMP files.
enum class StoredRows { BottomFirst, TopFirst };

namespace picture_files_detail {
inline bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
inline void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 255), out.push_back((v >> 8) & 255);
}
inline void put32(std::vector<unsigned char>& out, unsigned v) {
    put16(out, v & 0xffff), put16(out, v >> 16);
}
inline int fileRowToTop(int fileRow, int h, StoredRows rows) {
    return rows == StoredRows::TopFirst ? fileRow : h - 1 - fileRow;
}
}  // namespace picture_files_detail

// Uncompressed true-colour TGA: 24 bits, or 32 with `alpha`.
inline bool writeTga(const std::string& path, int w, int h, const PictureFunction& colour,
                     StoredRows rows = StoredRows::BottomFirst, bool alpha = false) {
    using namespace picture_files_detail;
    std::vector<unsigned char> out(18, 0);
    out[2] = 2;  // true colour, uncompressed
    out[12] = w & 255, out[13] = w >> 8;
    out[14] = h & 255, out[15] = h >> 8;
    out[16] = alpha ? 32 : 24;
    out[17] = (alpha ? 8 : 0) | (rows == StoredRows::TopFirst ? 0x20 : 0);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const Rgba8 c = colour(x, fileRowToTop(r, h, rows));
            out.insert(out.end(), {c.b, c.g, c.r});
            if (alpha) out.push_back(c.a);
        }
    return writeBytes(path, out);
}

// 24-bit BMP; rows stored top first are announced by a negative height.
inline bool writeBmp(const std::string& path, int w, int h, const PictureFunction& colour,
                     StoredRows rows = StoredRows::BottomFirst) {
    using namespace picture_files_detail;
    const unsigned rowBytes = (unsigned(w) * 3 + 3) & ~3u;
    std::vector<unsigned char> out{'B', 'M'};
    put32(out, 54 + rowBytes * unsigned(h));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, unsigned(w));
    put32(out, rows == StoredRows::TopFirst ? unsigned(-h) : unsigned(h));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int r = 0; r < h; ++r) {
        const size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            const Rgba8 c = colour(x, fileRowToTop(r, h, rows));
            out.insert(out.end(), {c.b, c.g, c.r});
        }
        out.resize(start + rowBytes, 0);
    }
    return writeBytes(path, out);
}

// Binary PPM, whose rows always run from the top.
inline bool writePpm(const std::string& path, int w, int h, const PictureFunction& colour) {
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::vector<unsigned char> out(header.begin(), header.end());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba8 c = colour(x, y);
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    return picture_files_detail::writeBytes(path, out);
}

// Reads a binary PPM written without comments: its pixels top row first, as
// RGB bytes; empty when the file is not such a PPM.
inline std::vector<unsigned char> readPpm(const std::string& path, int& w, int& h) {
    std::vector<unsigned char> rgb;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return rgb;
    int maxValue = 0;
    if (std::fscanf(f, "P6 %d %d %d", &w, &h, &maxValue) == 3 && maxValue == 255 &&
        std::fgetc(f) != EOF && w > 0 && h > 0) {
        rgb.resize(size_t(w) * size_t(h) * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), f) != rgb.size()) rgb.clear();
    }
    std::fclose(f);
    return rgb;
}
