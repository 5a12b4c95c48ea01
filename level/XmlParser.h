#pragma once

#include <memory>
#include <string>

#include "XmlElement.h"

// Parses the level file at `path` into an element tree. Returns nullptr on
// failure: the file cannot be opened (silently), a syntax error ("parse error
// at line N" on standard error), a too deep document ("parser stack overflow
// at line N"), an end tag that names another element (silently), a token
// longer than the scanner's buffer or a read error (a message on standard
// error in the same form). Only one parse runs at a time.
std::unique_ptr<XmlElement> xmlParseFile(const char* path);

// The same on text already in memory (used by tests and fuzzing).
std::unique_ptr<XmlElement> xmlParseText(const std::string& text);
