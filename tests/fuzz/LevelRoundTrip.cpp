#include "LevelRoundTrip.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "LevelReader.h"
#include "XmlElement.h"
#include "XmlParser.h"
#include "XmlText.h"

namespace {

std::string excerpt(const std::string& s) {
    return s.size() <= 200 ? s : s.substr(0, 200) + "...";
}

}  // namespace

std::string elementDifference(const XmlElement& a, const XmlElement& b) {
    if (a.name != b.name) return "name '" + excerpt(a.name) + "' != '" + excerpt(b.name) + "'";
    const std::string where = "in <" + excerpt(a.name) + ">: ";
    if (a.text != b.text)
        return where + "text '" + excerpt(a.text) + "' != '" + excerpt(b.text) + "'";
    if (a.attributes != b.attributes) return where + "attributes differ";
    if (a.children.size() != b.children.size()) return where + "number of children differs";
    for (size_t i = 0; i < a.children.size(); ++i) {
        std::string d = elementDifference(a.children[i], b.children[i]);
        if (!d.empty()) return where + "child " + std::to_string(i) + ": " + d;
    }
    return {};
}

std::string checkLevelBytes(const uint8_t* data, size_t size, const std::string& scratchFile) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<XmlElement> fromText = xmlParseText(text);

    FILE* f = fopen(scratchFile.c_str(), "wb");
    if (!f) return "cannot write " + scratchFile;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    std::unique_ptr<XmlElement> fromFile = xmlParseFile(scratchFile.c_str());

    if (!fromText != !fromFile)
        return std::string("the text entry ") + (fromText ? "accepts" : "rejects") +
               " what the file entry " + (fromFile ? "accepts" : "rejects");
    if (!fromText) return {};
    std::string d = elementDifference(*fromText, *fromFile);
    if (!d.empty()) return "text and file entries give different trees: " + d;

    LevelReader first;
    first.rootGroup.xmlRead(*fromText, first);
    const std::string written = xmlText(first.rootGroup);

    std::unique_ptr<XmlElement> again = xmlParseText(written);
    if (!again) return "the written level does not parse:\n" + excerpt(written);
    LevelReader second;
    second.rootGroup.xmlRead(*again, second);
    const std::string rewritten = xmlText(second.rootGroup);
    if (rewritten != written) {
        size_t at = 0;
        while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at]) ++at;
        const size_t from = at > 80 ? at - 80 : 0;
        return "write, read, write changes the bytes at offset " + std::to_string(at) +
               ":\nfirst:  " + excerpt(written.substr(from)) +
               "\nsecond: " + excerpt(rewritten.substr(from));
    }
    return {};
}
