/*
 * Checks numbers from level elements against their limits. BoundedReader returns a value in range
 * untouched; otherwise it adds a Limit message with the line, element and attribute, and returns
 * the clamped value.
 */
#include "ValueLimits.h"

#include <cmath>
#include <cstdio>

#include "CSGNodeFactory.h"
#include "XmlElement.h"

namespace {
std::string number(double v) {
    char text[48];
    // Ten significant digits print 1e6 as 1000000, without an exponent.
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}
}  // namespace

double ValueLimit::clamp(double v) const {
    // NaN fails both comparisons below and would pass through; as 0 it is clamped too, so 0.1 to
    // 1000 gives 0.1.
    if (std::isnan(v)) v = 0;
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

std::string ValueLimit::rangeText() const {
    return number(low) + " to " + number(high);
}

std::string ValueLimit::describe(double v) const {
    return describe(name, v);
}

std::string ValueLimit::describe(std::string_view shownName, double v) const {
    return std::string(shownName) + " " + number(v) + " is outside " + rangeText();
}

void BoundedReader::report(std::string_view key, const ValueLimit& limit, double value) {
    factory_.messages.push_back(
        {XmlDiagnostic::Limit, element_.line,
         "line " + std::to_string(element_.line) + ": " + std::string(element_.name) + ": " +
             limit.describe(key, value) + "; read as " + number(limit.clamp(value))});
}

float BoundedReader::real(std::string_view key, const ValueLimit& limit) {
    const float read = element_.attrFloat(key);
    if (limit.contains(read)) return read;
    // Reported as written, not as the float it became.
    const XmlAttribute* a = element_.find(key);
    // Text without a stored float is read again as a double, keeping digits the float lost.
    const double v = a && !a->numberKnown() ? readDouble(a->value().data()) : double(read);
    report(key, limit, v);
    return float(limit.clamp(v));
}

int BoundedReader::integer(std::string_view key, const ValueLimit& limit) {
    const int v = element_.attrInt(key);
    if (limit.contains(v)) return v;
    report(key, limit, v);
    return int(limit.clamp(v));
}
