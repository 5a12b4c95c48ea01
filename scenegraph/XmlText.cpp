/*
 * Captures a node's xmlWrite output through an in-memory stream.
 */
#include "XmlText.h"

#include <cstdio>
#include <cstdlib>

#include "CSGNode.h"

std::string xmlText(const CSGNode& node) {
    char* data = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    if (!out) return std::string();
    node.xmlWrite(out);
    // Closing sets data and size, so it precedes reading them.
    fclose(out);
    std::string text(data, size);
    free(data);
    return text;
}
