#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One parsed element of a level file. Attributes are kept sorted by name with
// each name once; a later duplicate replaces the earlier value.
struct XmlElement {
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    // The value of attribute `key`, or the empty text when there is none.
    const std::string& attribute(std::string_view key) const;
    bool hasAttribute(std::string_view key) const;
    // Stores `value` under `key`, replacing an earlier value of the same name.
    void setAttribute(std::string key, std::string value);

    // atof / atoi of an attribute: a missing one reads as 0.
    float attrFloat(std::string_view key) const;
    int attrInt(std::string_view key) const;
};

// The C library's atof and atoi rules (leading blanks skipped, longest numeric
// prefix taken, 0 when there is none), fast for plain decimal numbers.
double readDouble(const char* s);
int readInt(const char* s);
