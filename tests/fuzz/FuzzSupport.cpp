/*
 * Gives a fuzz target its working folder, its GL context, its file access and its way to report. A
 * ScratchGame first clears folders left by dead processes, then builds its own and registers its
 * removal at exit; enter() moves into it later. Failed setup or writing aborts the run, as a
 * finding does.
 */
#include "FuzzSupport.h"

#include <GL/gl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
FILE* findingStream = stderr;
std::string scratchRoot;

// Steps out of the folder before deleting it, since enter() made its bin the working directory.
void removeScratch() {
    if (scratchRoot.empty()) return;
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(scratchRoot, ignored);
}

// Scratch folders are named coilquest-TARGET-PID-XXXXXX. A run that ends in a
// finding leaves its folder (libFuzzer exits without the atexit handlers):
// the folders of processes that are gone are removed by the next run.
void removeStaleScratch(const std::string& target) {
    const std::string prefix = "coilquest-" + target + "-";
    std::error_code e;
    for (fs::directory_iterator it(fs::temp_directory_path(), e), end; !e && it != end;
         it.increment(e)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // For "coilquest-fuzz_backup-4321-AbCdEf" the number starts right after the prefix and
        // strtol stops at the next dash, giving 4321.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it is gone;
        // a process of another user gives EPERM, and its folder stays. The test for pid <= 0 must
        // come first, because kill would take such a number as a process group.
        if (pid <= 0 || (kill(pid_t(pid), 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            // Uses its own error code, so a folder that cannot be removed does not end the loop,
            // which tests e.
            fs::remove_all(it->path(), ignored);
        }
    }
}
}  // namespace

ScratchGame::ScratchGame(const std::string& target) {
    removeStaleScratch(target);
    std::string pattern = (fs::temp_directory_path() /
                           ("coilquest-" + target + "-" + std::to_string(getpid()) + "-XXXXXX"))
                              .string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    // mkdtemp has replaced the X's in place, so pattern now holds the real path.
    root_ = pattern;
    fs::create_directories(root_ + "/bin");
    fs::create_directories(root_ + "/Levels");
    // run_fuzz.sh names a copy of the data with small pictures; a replay by
    // hand reads the source tree's own.
    const char* data = std::getenv("COILQUEST_FUZZ_DATA");
    fs::create_directory_symlink(
        data && *data ? std::string(data) : std::string(COILQUEST_SOURCE_DIR) + "/data",
        root_ + "/data");
    // The exit handler takes no arguments, so it finds the folder through this global.
    scratchRoot = root_;
    std::atexit(removeScratch);
}

void ScratchGame::enter() {
    if (entered_) return;
    fs::current_path(root_ + "/bin");
    entered_ = true;
}

FuzzGL::FuzzGL(int width, int height)
    : buffer_(size_t(width) * height * 4), width_(width), height_(height) {
    // OSMesa draws into buffer_, four bytes a pixel, so the buffer must outlive the context. The
    // destructor's body destroys the context before the members go.
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!context_ ||
        !OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, width, height)) {
        std::fprintf(findingStream, "no OSMesa context\n");
        std::abort();
    }
    glViewport(0, 0, width, height);
}

FuzzGL::~FuzzGL() {
    if (context_) OSMesaDestroyContext(context_);
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing first lets a write that fails late show in the stream's state.
    out.flush();
    if (!out) {
        std::fprintf(findingStream, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void keepFindingStream() {
    const int fd = dup(2);
    if (fd < 0) return;
    if (FILE* f = fdopen(fd, "w")) findingStream = f;
}

void finding(const char* target, const std::string& what) {
    std::fprintf(findingStream, "%s finding: %s\n", target, what.c_str());
    std::fflush(findingStream);
    std::abort();
}

std::string excerptOf(const std::string& text, size_t limit) {
    return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

std::string differenceOf(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // Starts 80 bytes before the difference: at offset 100 the excerpts begin at 20. If one text
    // is the start of the other, the offset is the shorter length, so substr stays in range.
    const size_t from = at > 80 ? at - 80 : 0;
    return "at offset " + std::to_string(at) + ":\nfirst:  " + excerptOf(a.substr(from)) +
           "\nsecond: " + excerptOf(b.substr(from));
}
