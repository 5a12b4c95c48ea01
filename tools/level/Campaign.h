#pragma once

#include <string>
#include <vector>

// `coilquest_level campaign build ...` and `campaign list ...` over the
// level library's campaign codec: exit codes.
int campaignBuild(const std::vector<std::string>& args);
int campaignList(const std::vector<std::string>& args);
