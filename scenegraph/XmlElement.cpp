#include "XmlElement.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace {
const std::string kEmpty;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The attribute named `key`, or nullptr. Elements of level files have a
// dozen attributes at most: comparing lengths first rejects almost every
// other name at once. Long lists are searched by halves.
const std::string* findKey(const std::vector<std::pair<std::string, std::string>>& attrs,
                           std::string_view key) {
    if (attrs.size() <= 16) {
        const size_t n = key.size();
        for (const auto& a : attrs) {
            if (a.first.size() != n) continue;
            size_t i = 0;  // names are short: compare in place, from the end
            while (i < n && a.first[n - 1 - i] == key[n - 1 - i]) ++i;
            if (i == n) return &a.second;
        }
        return nullptr;
    }
    auto it = std::lower_bound(attrs.begin(), attrs.end(), key,
                               [](const auto& p, std::string_view k) { return p.first < k; });
    return (it != attrs.end() && it->first == key) ? &it->second : nullptr;
}
}  // namespace

const std::string& XmlElement::attribute(std::string_view key) const {
    const std::string* value = findKey(attributes, key);
    return value ? *value : kEmpty;
}

bool XmlElement::hasAttribute(std::string_view key) const {
    return findKey(attributes, key) != nullptr;
}

void XmlElement::setAttribute(std::string key, std::string value) {
    // Files list attributes mostly in an order that is not sorted, but short
    // lists make the insertion cheap.
    auto it = std::lower_bound(attributes.begin(), attributes.end(), key,
                               [](const auto& p, const std::string& k) { return p.first < k; });
    if (it != attributes.end() && it->first == key)
        it->second = std::move(value);
    else
        attributes.emplace(it, std::move(key), std::move(value));
}

float XmlElement::attrFloat(std::string_view key) const {
    return static_cast<float>(readDouble(attribute(key).c_str()));
}

int XmlElement::attrInt(std::string_view key) const { return readInt(attribute(key).c_str()); }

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

int readInt(const char* s) { return std::atoi(s); }
