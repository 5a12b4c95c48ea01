// A mutator for inputs that are level text, linked into the level targets
// beside libFuzzer's own mutations. A third of the mutations give one
// attribute value (the text between the quotes after an '=') a value at an
// edge of what the nodes and the rules take: a node or item kind, a huge or
// negative count, a float an int cannot hold, a NaN or an infinity, or the
// old value stepped, doubled or negated. Byte-level mutations reach such
// values only by chance, a few hundred bytes into a level; this mutation puts
// them where the reader takes them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const char* const kEdgeValues[] = {
    "0",           "1",          "2",          "3",           "4",          "-1",
    "16",          "17",         "21",         "22",          "255",        "256",
    "999",         "1000",       "2000000000", "-2000000000", "2147483647", "2147483648",
    "-2147483649", "4294967296", "1e9",        "1e30",        "-1e30",      "3.5e38",
    "-3.5e38",     "1e308",      "1e-40",      "0.0001",      "-0.5",       "360",
    "720",         "nan",        "-nan",       "inf",         "-inf",       "",
};

// Where attribute values are: [begin, end) between the quotes after '='.
std::vector<std::pair<size_t, size_t>> attributeValues(const uint8_t* data, size_t size) {
    std::vector<std::pair<size_t, size_t>> values;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '=') continue;
        size_t open = i + 1;
        while (open < size && (data[open] == ' ' || data[open] == '\t')) ++open;
        if (open >= size || data[open] != '"') continue;
        const void* close = std::memchr(data + open + 1, '"', size - open - 1);
        if (!close) break;
        const size_t end = static_cast<const uint8_t*>(close) - data;
        values.emplace_back(open + 1, end);
        i = end;
    }
    return values;
}

// The old value changed as a number: stepped, doubled, halved, negated.
std::string stepped(const std::string& old, std::minstd_rand& random) {
    const double v = std::strtod(old.c_str(), nullptr);
    char text[64];
    switch (random() % 5) {
        case 0:
            std::snprintf(text, sizeof text, "%.17g", v + 1);
            break;
        case 1:
            std::snprintf(text, sizeof text, "%.17g", v - 1);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%.17g", v * 2);
            break;
        case 3:
            std::snprintf(text, sizeof text, "%.17g", v / 2);
            break;
        default:
            std::snprintf(text, sizeof text, "%.17g", -v);
            break;
    }
    return text;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 3 != 0) return LLVMFuzzerMutate(data, size, maxSize);
    const auto values = attributeValues(data, size);
    if (values.empty()) return LLVMFuzzerMutate(data, size, maxSize);
    const auto [begin, end] = values[random() % values.size()];
    const std::string old(reinterpret_cast<const char*>(data) + begin, end - begin);
    const size_t kinds = sizeof kEdgeValues / sizeof kEdgeValues[0];
    const size_t pick = random() % (kinds + 3);
    const std::string value = pick < kinds ? kEdgeValues[pick] : stepped(old, random);
    const size_t newSize = size - (end - begin) + value.size();
    if (newSize > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memmove(data + begin + value.size(), data + end, size - end);
    std::memcpy(data + begin, value.data(), value.size());
    return newSize;
}
