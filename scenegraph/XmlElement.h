#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a parse, or reading a parsed tree into nodes, said on the way. A
// `Message` is an error or a warning for the user ("parse error at line 3");
// an `Echo` holds characters the scanner found no place for and passed
// through (a stray character inside a tag, a dash before a line break in a
// comment); a `Notice` is a remark of the reader the programs print on
// standard output (a matrix with another label than expected). Programs
// print messages on standard error, echoes and notices on standard output
// (printDiagnostics).
struct XmlDiagnostic {
    enum Kind { Message, Echo, Notice };
    Kind kind;
    int line;          // the line the scanner was on; 0 when none applies
    std::string text;  // a message's whole text ("parse error at line 3"), or the characters
};

// A read-only run of `T` held by someone else (the document that parsed it).
template <class T>
class XmlRange {
public:
    XmlRange() = default;
    XmlRange(const T* first, size_t count) : first_(first), count_(count) {}
    const T* begin() const { return first_; }
    const T* end() const { return first_ + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const T& operator[](size_t i) const { return first_[i]; }

private:
    const T* first_ = nullptr;
    size_t count_ = 0;
};

// One attribute as written. `value` is followed by a NUL byte, so its data()
// reads as a C string (the text up to the first NUL byte of the value).
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
    // The value as atof reads it, worked out by the parser while the bytes
    // were at hand, for values in the writer's own form ("-12.500000").
    float number = 0;
    bool numberKnown = false;
};

// One parsed element of a level file, a view into the document that owns
// its bytes (XmlDocument): it lives as long as that document. Attributes
// keep the order of the start tag, each name once: a later duplicate replaces
// the earlier one.
struct XmlElement {
    std::string_view name;
    std::string_view text;  // the character data of the element, pieces joined
    XmlRange<XmlAttribute> attributes;
    XmlRange<XmlElement> children;
    int line = 0;  // the line of the start tag's name

    // The value of attribute `key`, or the empty text when there is none.
    std::string_view attribute(std::string_view key) const;
    bool hasAttribute(std::string_view key) const;

    // atof / atoi of an attribute: a missing one reads as 0.
    float attrFloat(std::string_view key) const;
    int attrInt(std::string_view key) const;

    const XmlAttribute* find(std::string_view key) const;
};

// Reads the attributes of one element by name, fastest in the order they
// are written: each lookup starts after the attribute the last one found.
class XmlAttributeReader {
public:
    explicit XmlAttributeReader(const XmlElement& element) : list_(element.attributes) {}
    std::string_view text(std::string_view key);
    float real(std::string_view key);  // atof of the value; 0 when missing
    int integer(std::string_view key);  // atoi of the value; 0 when missing

private:
    const XmlAttribute* find(std::string_view key);
    XmlRange<XmlAttribute> list_;
    size_t next_ = 0;
};

// The C library's atof and atoi rules (leading blanks skipped, longest numeric
// prefix taken, 0 when there is none), fast for plain decimal numbers.
double readDouble(const char* s);
// The writer's numbers, [-]digits.dddddd (up to nine digits before the point,
// six after, then no digit and no exponent), read as readDouble reads them;
// false for any other text.
bool readWriterNumber(const char* s, double& value);
int readInt(const char* s);
