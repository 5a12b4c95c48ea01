#pragma once

#include <string>
#include <string_view>

// Writes `content` to `path` whole or not at all: into a new temporary file
// in the same folder, flushed to the disk, renamed over `path`, and the
// folder flushed so that the new name lasts. The file keeps the permissions
// of the one it replaces (a new file: 0666 less the umask). False, with the
// system's reason in `error`, when any step fails; `path` is then as it was
// and no temporary file is left.
bool writeFileAtomically(const std::string& path, std::string_view content, std::string& error);

// Makes `folder` and every missing folder above it, each private to the user
// (0700, as the XDG rules ask for the user's folders). True when the folder
// exists afterwards; false with the system's reason in `error`.
bool makeFolders(const std::string& folder, std::string& error);
