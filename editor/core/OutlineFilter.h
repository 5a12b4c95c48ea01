#pragma once

#include <string>
#include <vector>

#include "LevelOutline.h"

// The outliner's search field: which of the outline's rows stay shown for a
// text typed there.
namespace outlinefilter {

// For each of `rows` (depth first, as LevelOutline::rows gives them) whether
// it stays: a row whose name holds `text` (letters of either case alike) and
// every row it lies in. Every row for an empty text (or one of spaces only).
std::vector<bool> shownRows(const std::vector<OutlineRow>& rows, const std::string& text);

}  // namespace outlinefilter
