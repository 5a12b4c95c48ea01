/*
 * Saves the list of texture files as a count followed by attributes named 1 to that count, and
 * reads it back by asking for those names.
 */
#include "TexturesNode.h"

#include <cstdio>
#include <string>

#include "CSGNodeFactory.h"
#include "XmlElement.h"

void TexturesNode::xmlWrite(FILE* out) const {
    fprintf(out, "<TexturesNode\n  NumTextures = \"%i\"\n", int(textures.size()));
    for (size_t k = 0; k < textures.size(); ++k)
        fprintf(out, "  %i = \"%s\"\n", int(k + 1), textures[k].c_str());
    fprintf(out, "/>\n");
}

void TexturesNode::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    textures.clear();
    const int n = BoundedReader(e, factory).integer("NumTextures", limits::kTextureSlots);
    // Also keeps a negative count from reserve, where it would convert to a huge size.
    if (n <= 0) return;
    textures.reserve(n);
    char key[16];
    for (int k = 1; k <= n; ++k) {
        snprintf(key, sizeof key, "%d", k);
        textures.emplace_back(e.attribute(key));
    }
}
