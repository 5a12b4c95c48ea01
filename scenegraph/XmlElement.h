#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// What a parse, or reading a parsed tree into nodes, said on the way. A
// `Message` is an error or a warning for the user ("parse error at line 3");
// an `Echo` holds characters the scanner found no place for and passed
// through (a stray character inside a tag, a dash before a line break in a
// comment); a `Notice` is a remark of the reader the programs print on
// standard output (a matrix with another label than expected); a `Limit` is
// a number outside the range the programs can honour, which the reader
// brought to that range (an error of the level). Programs print messages and
// limits on standard error, echoes and notices on standard output
// (printDiagnostics).
struct XmlDiagnostic {
    enum Kind { Message, Echo, Notice, Limit };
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

// One attribute as written. Its value is followed by a NUL byte, so
// value().data() reads as a C string (the text up to the first NUL byte of
// the value). Names and values are shorter than the scanner's token limit.
class XmlAttribute {
public:
    XmlAttribute() = default;
    XmlAttribute(std::string_view name, std::string_view value)
        : name_(name.data()),
          value_(value.data()),
          nameLength_(static_cast<uint16_t>(name.size())),
          valueLength_(static_cast<uint16_t>(value.size())) {}

    std::string_view name() const { return {name_, nameLength_}; }
    std::string_view value() const { return {value_, size_t(valueLength_ & kLengthMask)}; }
    // The value as (float)atof reads it, when the parser worked it out while
    // the bytes were at hand (values in the writer's own form, "-12.500000").
    bool numberKnown() const { return (valueLength_ & kNumberKnown) != 0; }
    float number() const { return number_; }
    void setNumber(float number) {
        number_ = number;
        valueLength_ |= kNumberKnown;
    }

private:
    static constexpr uint16_t kNumberKnown = 0x8000;
    static constexpr uint16_t kLengthMask = 0x7FFF;
    const char* name_ = nullptr;
    const char* value_ = nullptr;
    float number_ = 0;
    uint16_t nameLength_ = 0;
    uint16_t valueLength_ = 0;
};

// Attribute names are short and mostly of different lengths: comparing
// lengths first rejects almost every other name at once; the rest compare a
// word at a time (the first and the last bytes of the name, overlapping).
inline bool xmlSameName(std::string_view name, std::string_view key) {
    const size_t n = key.size();
    if (name.size() != n) return false;
    const char* a = name.data();
    const char* b = key.data();
    if (n >= 8) {
        uint64_t a0, b0, a1, b1;
        memcpy(&a0, a, 8), memcpy(&b0, b, 8), memcpy(&a1, a + n - 8, 8), memcpy(&b1, b + n - 8, 8);
        if (a0 != b0 || a1 != b1) return false;
        return n <= 16 || memcmp(a + 8, b + 8, n - 16) == 0;
    }
    if (n >= 4) {
        uint32_t a0, b0, a1, b1;
        memcpy(&a0, a, 4), memcpy(&b0, b, 4), memcpy(&a1, a + n - 4, 4), memcpy(&b1, b + n - 4, 4);
        return a0 == b0 && a1 == b1;
    }
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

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

// The C library's atof and atoi rules (leading blanks skipped, longest numeric
// prefix taken, 0 when there is none), fast for plain decimal numbers.
double readDouble(const char* s);
int readInt(const char* s);

// Reads the attributes of one element by name, fastest in the order they
// are written: each lookup starts after the attribute the last one found.
class XmlAttributeReader {
public:
    explicit XmlAttributeReader(const XmlElement& element) : list_(element.attributes) {}
    std::string_view text(std::string_view key) {
        const XmlAttribute* a = find(key);
        return a ? a->value() : std::string_view();
    }
    // atof of the value; 0 when missing
    float real(std::string_view key) {
        const XmlAttribute* a = find(key);
        if (!a) return 0.0f;
        return a->numberKnown() ? a->number() : static_cast<float>(readDouble(a->value().data()));
    }
    int integer(std::string_view key);  // atoi of the value; 0 when missing

private:
    const XmlAttribute* find(std::string_view key) {
        // Read in the written order, the next attribute is the one asked for.
        if (next_ < list_.size() && xmlSameName(list_[next_].name(), key)) return &list_[next_++];
        return findFrom(key);
    }
    const XmlAttribute* findFrom(std::string_view key);
    XmlRange<XmlAttribute> list_;
    size_t next_ = 0;
};
