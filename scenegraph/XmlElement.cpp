#include "XmlElement.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {
const std::string kEmpty;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

auto findKey(const std::vector<std::pair<std::string, std::string>>& attrs,
             const std::string& key) {
    return std::lower_bound(attrs.begin(), attrs.end(), key,
                            [](const auto& p, const std::string& k) { return p.first < k; });
}
}  // namespace

const std::string& XmlElement::attribute(const std::string& key) const {
    auto it = findKey(attributes, key);
    return (it != attributes.end() && it->first == key) ? it->second : kEmpty;
}

bool XmlElement::hasAttribute(const std::string& key) const {
    auto it = findKey(attributes, key);
    return it != attributes.end() && it->first == key;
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

float XmlElement::attrFloat(const std::string& key) const {
    return static_cast<float>(readDouble(attribute(key).c_str()));
}

int XmlElement::attrInt(const std::string& key) const { return readInt(attribute(key).c_str()); }

double readDouble(const char* s) {
    while (isBlank(*s)) ++s;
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
