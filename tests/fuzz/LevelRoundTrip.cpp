/*
 * Checks the level parser and writer against themselves. The input is parsed from memory and from
 * a file, and both results must agree in acceptance, diagnostics and tree. An accepted tree is
 * then read into a level, written, read again and written again, and the two written texts must be
 * equal. The first check that fails ends the run with its message.
 */
#include "LevelRoundTrip.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "LevelReader.h"
#include "XmlElement.h"
#include "XmlParser.h"
#include "XmlText.h"

namespace {

std::string excerpt(std::string_view s) {
    return s.size() <= 200 ? std::string(s) : std::string(s.substr(0, 200)) + "...";
}

// Compares by position, so the same attributes in another order count as different.
bool sameAttributes(const XmlElement& a, const XmlElement& b) {
    if (a.attributes.size() != b.attributes.size()) return false;
    for (size_t i = 0; i < a.attributes.size(); ++i)
        if (a.attributes[i].name() != b.attributes[i].name() ||
            a.attributes[i].value() != b.attributes[i].value())
            return false;
    return true;
}

bool sameDiagnostics(const std::vector<XmlDiagnostic>& a, const std::vector<XmlDiagnostic>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].line != b[i].line || a[i].text != b[i].text)
            return false;
    return true;
}

}  // namespace

// Reports the first difference, depth first, with the path to it built up on the way back, as in
// "in <a>: child 2: in <b>: attributes differ".
std::string elementDifference(const XmlElement& a, const XmlElement& b) {
    if (a.name != b.name) return "name '" + excerpt(a.name) + "' != '" + excerpt(b.name) + "'";
    const std::string where = "in <" + excerpt(a.name) + ">: ";
    if (a.text != b.text)
        return where + "text '" + excerpt(a.text) + "' != '" + excerpt(b.text) + "'";
    if (!sameAttributes(a, b)) return where + "attributes differ";
    if (a.children.size() != b.children.size()) return where + "number of children differs";
    for (size_t i = 0; i < a.children.size(); ++i) {
        std::string d = elementDifference(a.children[i], b.children[i]);
        if (!d.empty()) return where + "child " + std::to_string(i) + ": " + d;
    }
    return {};
}

std::string checkLevelBytes(const uint8_t* data, size_t size, const std::string& scratchFile) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const XmlParseResult fromText = xmlParseText(text);

    FILE* f = fopen(scratchFile.c_str(), "wb");
    if (!f) return "cannot write " + scratchFile;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    const XmlParseResult fromFile = xmlParseFile(scratchFile.c_str());

    // The negations turn both results into bools, so this holds when exactly one entry accepts the
    // input.
    if (!fromText != !fromFile)
        return std::string("the text entry ") + (fromText ? "accepts" : "rejects") +
               " what the file entry " + (fromFile ? "accepts" : "rejects");
    if (!sameDiagnostics(fromText.diagnostics, fromFile.diagnostics))
        return "the text and file entries say different things";
    // Diagnostics are compared for rejected input too; only after that does a rejection count as
    // agreement, as there is no root to go on with.
    if (!fromText) return {};
    std::string d = elementDifference(*fromText.root(), *fromFile.root());
    if (!d.empty()) return "text and file entries give different trees: " + d;

    LevelReader first;
    first.rootGroup.xmlRead(*fromText.root(), first);
    const std::string written = xmlText(first.rootGroup);

    // A fresh reader, so nothing carries over from the first. The written text is not compared
    // with the input, only with its own rewriting.
    LevelReader second;
    if (!second.loadText(written)) return "the written level does not parse:\n" + excerpt(written);
    const std::string rewritten = xmlText(second.rootGroup);
    if (rewritten != written) {
        size_t at = 0;
        while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at]) ++at;
        // For a difference at offset 300 both excerpts start at 220 and show up to 200 bytes.
        const size_t from = at > 80 ? at - 80 : 0;
        return "write, read, write changes the bytes at offset " + std::to_string(at) +
               ":\nfirst:  " + excerpt(written.substr(from)) +
               "\nsecond: " + excerpt(rewritten.substr(from));
    }
    return {};
}
