#pragma once

#include <string>
#include <vector>

#include "GameFolders.h"

// `coilquest_level campaign build ...` and `campaign list ...` over the
// level library's campaign codec: exit codes. The game's `folders` give the
// default manifest and campaign list, and where the list's names start.
int campaignBuild(const std::vector<std::string>& args, const GameFolders& folders);
int campaignList(const std::vector<std::string>& args, const GameFolders& folders);
