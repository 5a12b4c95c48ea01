#pragma once

#include <string>
#include <vector>

struct LoadedLevel;

struct Finding {
    enum Severity { Error, Warning };
    Severity severity;
    std::string message;
};

// What makes a level unplayable (errors) or suspicious (warnings). File
// names inside the level are taken relative to the working directory, as the
// programs open them.
std::vector<Finding> checkLevel(const LoadedLevel& level);

bool hasErrors(const std::vector<Finding>& findings);
