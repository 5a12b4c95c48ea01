/*
 * Matches row names against the trimmed, lower-cased search text in one pass, keeping the path of
 * enclosing rows so that a match can show them too.
 */
#include "OutlineFilter.h"

#include <algorithm>
#include <cctype>

namespace outlinefilter {

namespace {
std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

std::vector<bool> shownRows(const std::vector<OutlineRow>& rows, const std::string& text) {
    const std::string wanted = lower(trimmed(text));
    std::vector<bool> shown(rows.size(), wanted.empty());
    if (wanted.empty()) return shown;
    // The rows that hold the current row, by depth.
    std::vector<size_t> holders;
    for (size_t k = 0; k < rows.size(); ++k) {
        const size_t depth = size_t(std::max(0, rows[k].depth));
        // Cuts the path back to this row's ancestors: with holders at depths 0, 1 and 2, a row at
        // depth 1 keeps only the first.
        holders.resize(std::min(holders.size(), depth));
        if (lower(rows[k].name).find(wanted) != std::string::npos) {
            shown[k] = true;
            for (size_t holder : holders) shown[holder] = true;
        }
        holders.push_back(k);
    }
    return shown;
}

}  // namespace outlinefilter
