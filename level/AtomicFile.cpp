/*
 * Replaces a file by way of a temporary neighbour, and creates missing folders. In
 * writeFileAtomically the first error is kept in failure; the steps up to the rename run only
 * while it is 0, except the close, which is done either way.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// write() may take fewer bytes than asked, so the loop goes on after the last byte taken; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// "a.txt" gives ".", "/a" gives "/" and "/a/b" gives "/a".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view content, std::string& error) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat old {};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int failure = 0;
    if (fchmod(fd, mode) != 0) failure = errno;
    if (!failure && !writeAll(fd, content)) failure = errno ? errno : EIO;
    if (!failure && fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno;
    if (!failure && std::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) {
        ::unlink(temp.c_str());
        error = std::strerror(failure);
        return false;
    }
    // The rename lasts once the folder's entry is on the disk.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

bool makeFolders(const std::string& folder, std::string& error) {
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) == 0) {
        if (folder.empty() || S_ISDIR(st.st_mode)) return true;
        error = std::strerror(ENOTDIR);
        return false;
    }
    const std::string parent = folderOf(folder);
    // For "/a/b/c" this makes "/a/b" first. The recursion stops at a folder that exists, at "." or
    // at "/", which is its own parent.
    if (parent != folder && parent != "." && !makeFolders(parent, error)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
