#pragma once

#include <ctime>
#include <string>

// Where the screenshot key saves: the user's pictures folder, the
// XDG_PICTURES_DIR line of user-dirs.dirs in `configHome` ("$HOME/..." or
// an absolute path), else `home`/Pictures.
std::string picturesFolder(const std::string& configHome, const std::string& home);

// A file name in `folder` that is not taken yet, from the local time
// `when`: coilquest-YYYYMMDD-HHMMSS.png, or with -2, -3, ... before the
// extension when several screenshots fall in one second.
std::string freeScreenshotName(const std::string& folder, std::time_t when);
