#pragma once

#include <string>

class CSGNode;

// What `node` writes with xmlWrite, as text.
std::string xmlText(const CSGNode& node);
