#pragma once

// What the fuzz targets share: a scratch game folder to work in, a small
// offscreen GL context, files written from the input, and the report of a
// broken rule (a finding that is not a crash).

#include <GL/osmesa.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game's folder layout in a fresh temporary directory: <root>/bin is the
// working directory while inputs run (where the programs run and write),
// <root>/Levels holds what a target writes there, <root>/data is the source
// tree's data/ (read only: the bundled levels' pictures and sky boxes are
// found as the programs find them). The directory goes when the process exits.
class ScratchGame {
public:
    explicit ScratchGame(const std::string& target);
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;

    // Makes <root>/bin the working directory. Called by every input rather
    // than at start-up: libFuzzer opens the files and folders named on its
    // command line after the initialization, from the directory it started in.
    void enter();
    const std::string& root() const { return root_; }

private:
    std::string root_;
    bool entered_ = false;
};

// An offscreen RGBA context with a depth buffer, current for its lifetime.
class FuzzGL {
public:
    FuzzGL(int width, int height);
    ~FuzzGL();
    FuzzGL(const FuzzGL&) = delete;
    FuzzGL& operator=(const FuzzGL&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    OSMesaContext context_ = nullptr;
    std::vector<unsigned char> buffer_;
    int width_, height_;
};

// Writes `bytes` to `path` (relative to the working directory); aborts the
// run when that fails, as the target could not go on.
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);

// Keeps a handle on standard error for findings. libFuzzer's -close_fd_mask
// silences what the programs print; what a target reports must still be seen.
void keepFindingStream();
// Reports a broken rule of `target` and aborts, so that libFuzzer saves the input.
[[noreturn]] void finding(const char* target, const std::string& what);

// The input as text, at most `limit` characters of it shown in a report.
std::string excerptOf(const std::string& text, size_t limit = 200);
// Where two texts first differ, with a little of each from a bit before.
std::string differenceOf(const std::string& a, const std::string& b);

// The source tree, for the data folder (set by the build).
#ifndef COILQUEST_SOURCE_DIR
#error COILQUEST_SOURCE_DIR must name the source tree
#endif
