#include "XmlElement.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Names are short and mostly of different lengths: comparing lengths first
// rejects almost every other name at once; the rest compare a word at a time
// (the first and the last bytes of the name, overlapping).
bool sameName(std::string_view name, std::string_view key) {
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
}  // namespace

const XmlAttribute* XmlElement::find(std::string_view key) const {
    for (const XmlAttribute& a : attributes)
        if (sameName(a.name, key)) return &a;
    return nullptr;
}

const XmlAttribute* XmlAttributeReader::find(std::string_view key) {
    const size_t n = list_.size();
    for (size_t k = 0, i = next_; k < n; ++k, i = i + 1 == n ? 0 : i + 1)
        if (sameName(list_[i].name, key)) {
            next_ = i + 1 == n ? 0 : i + 1;
            return &list_[i];
        }
    return nullptr;
}

std::string_view XmlAttributeReader::text(std::string_view key) {
    const XmlAttribute* a = find(key);
    return a ? a->value : std::string_view();
}

float XmlAttributeReader::real(std::string_view key) {
    const XmlAttribute* a = find(key);
    if (!a) return 0.0f;
    return a->numberKnown ? a->number : static_cast<float>(readDouble(a->value.data()));
}

int XmlAttributeReader::integer(std::string_view key) {
    const XmlAttribute* a = find(key);
    return a ? readInt(a->value.data()) : 0;
}

std::string_view XmlElement::attribute(std::string_view key) const {
    const XmlAttribute* a = find(key);
    return a ? a->value : std::string_view();
}

bool XmlElement::hasAttribute(std::string_view key) const { return find(key) != nullptr; }

float XmlElement::attrFloat(std::string_view key) const {
    const XmlAttribute* a = find(key);
    if (!a) return 0.0f;
    return a->numberKnown ? a->number : static_cast<float>(readDouble(a->value.data()));
}

int XmlElement::attrInt(std::string_view key) const {
    const XmlAttribute* a = find(key);
    return a ? readInt(a->value.data()) : 0;
}

bool readWriterNumber(const char* s, double& value) {
    const auto digit = [](char c) { return unsigned(c - '0') < 10; };
    const char* p = s + (*s == '-');
    uint64_t m = 0;
    const char* q = p;
    while (digit(*q) && q - p < 10) m = m * 10 + uint64_t(*q++ - '0');
    if (*q != '.' || q == p || q - p > 9 || !digit(q[1]) || !digit(q[2]) || !digit(q[3]) ||
        !digit(q[4]) || !digit(q[5]) || !digit(q[6]) || digit(q[7]) || q[7] == 'e' || q[7] == 'E')
        return false;
    const uint64_t high = uint64_t(q[1] - '0') * 100 + uint64_t(q[2] - '0') * 10 + uint64_t(q[3] - '0');
    const uint64_t low = uint64_t(q[4] - '0') * 100 + uint64_t(q[5] - '0') * 10 + uint64_t(q[6] - '0');
    // m * 10^6 + fraction < 2^53 and 10^6 are exact: one division rounds correctly.
    const double v = double(m * 1000000 + high * 1000 + low) / 1e6;
    value = *s == '-' ? -v : v;
    return true;
}

double readDouble(const char* s) {
    while (isBlank(*s)) ++s;
    {
        double v;
        if (readWriterNumber(s, v)) return v;
    }
    // The writer's "%f" numbers, [-]digits[.digits] without an exponent: with
    // at most 15 digits the value is m / 10^k with m < 2^53 and 10^k exact, so
    // one division gives the correctly rounded result, the one from_chars and
    // strtod give.
    {
        static const double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* p = s;
        const bool negative = *p == '-';
        if (negative) ++p;
        uint64_t m = 0;
        int digits = 0, fraction = 0;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits) m = m * 10 + uint64_t(*p - '0');
        if (*p == '.')
            for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++fraction)
                m = m * 10 + uint64_t(*p - '0');
        if (digits > 0 && digits <= 15 && *p != 'e' && *p != 'E' && *p != 'x' && *p != 'X') {
            const double v = double(m) / kPowersOfTen[fraction];
            return negative ? -v : v;
        }
    }
    // from_chars takes the same longest prefix as strtod for plain decimal
    // and exponent notation; signs, hexadecimal and other forms go to strtod.
    if (*s != '+') {
        const char* end = s;
        while (*end) ++end;
        double v = 0.0;
        auto res = std::from_chars(s, end, v);
        if (res.ec == std::errc() && *res.ptr != 'x' && *res.ptr != 'X') return v;
    }
    return std::strtod(s, nullptr);
}

int readInt(const char* s) {
    // Up to nine digits cannot overflow: those are read here, the rest by atoi.
    const char* p = s;
    while (isBlank(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int v = 0, digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) v = v * 10 + (*p - '0');
    if (digits < 10) return negative ? -v : v;
    return std::atoi(s);
}
