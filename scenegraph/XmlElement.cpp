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

}  // namespace

const XmlAttribute* XmlElement::find(std::string_view key) const {
    for (const XmlAttribute& a : attributes)
        if (xmlSameName(a.name(), key)) return &a;
    return nullptr;
}

const XmlAttribute* XmlAttributeReader::findFrom(std::string_view key) {
    const size_t n = list_.size();
    for (size_t k = 0, i = next_ % (n ? n : 1); k < n; ++k, i = i + 1 == n ? 0 : i + 1)
        if (xmlSameName(list_[i].name(), key)) {
            next_ = i + 1;
            return &list_[i];
        }
    return nullptr;
}

int XmlAttributeReader::integer(std::string_view key) {
    const XmlAttribute* a = find(key);
    return a ? readInt(a->value().data()) : 0;
}

std::string_view XmlElement::attribute(std::string_view key) const {
    const XmlAttribute* a = find(key);
    return a ? a->value() : std::string_view();
}

bool XmlElement::hasAttribute(std::string_view key) const {
    return find(key) != nullptr;
}

float XmlElement::attrFloat(std::string_view key) const {
    const XmlAttribute* a = find(key);
    if (!a) return 0.0f;
    return a->numberKnown() ? a->number() : static_cast<float>(readDouble(a->value().data()));
}

int XmlElement::attrInt(std::string_view key) const {
    const XmlAttribute* a = find(key);
    return a ? readInt(a->value().data()) : 0;
}

double readDouble(const char* s) {
    while (isBlank(*s)) ++s;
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
    for (; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits) v = v * 10 + (*p - '0');
    if (*p < '0' || *p > '9') return negative ? -v : v;
    return std::atoi(s);
}
