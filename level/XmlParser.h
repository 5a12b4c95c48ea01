#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "XmlElement.h"

// The bytes of a parsed file and the element tree that points into them.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    const XmlElement& root() const { return *root_; }

private:
    friend class XmlTreeBuilder;
    std::string bytes_;
    std::vector<std::unique_ptr<char[]>> blocks_;  // elements, attributes, joined texts
    char* free_ = nullptr;
    size_t freeSize_ = 0;
    const XmlElement* root_ = nullptr;
    void* allocate(size_t size, size_t alignment);
    // Makes at least `size` bytes free at an `alignment` boundary and returns
    // them without taking them; commit() takes what was used.
    char* reserve(size_t size, size_t alignment);
    void commit(size_t size) {
        free_ += size;
        freeSize_ -= size;
    }
};

// The outcome of a parse: the document when the text is a level file's
// element tree, and everything the parse said. A parse that fails says why
// (where and what), and a file that cannot be opened says so (`opened`).
struct XmlParseResult {
    std::unique_ptr<XmlDocument> document;
    std::vector<XmlDiagnostic> diagnostics;
    bool opened = true;     // false: the file could not be opened
    std::string openError;  // the system's reason, when it could not be opened

    explicit operator bool() const { return document != nullptr; }
    const XmlElement* root() const { return document ? &document->root() : nullptr; }
};

// Parses the level file at `path`. Every parse owns its state: parses may
// run on several threads at once.
XmlParseResult xmlParseFile(const char* path);

// The same on text in memory (copied into the document).
XmlParseResult xmlParseText(std::string_view text);

// Writes echoes to standard output and messages, each on a line of its own,
// to standard error, in order.
void printDiagnostics(const std::vector<XmlDiagnostic>& diagnostics);
