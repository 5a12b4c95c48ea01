/*
 * Finds the smallest stretch of a form at which its controls, grown to the size they need, stay
 * apart and inside their boxes. layout() places everything at the current scales, looks for
 * conflicts on each axis, and raises only the scales that need it before placing again. Slots
 * decide what belongs together or apart; the placed rectangles show whether that still holds.
 */
#include "FormLayout.h"

#include <algorithm>
#include <cmath>

namespace formlayout {

namespace {

int scaled(int v, double s) {
    return int(std::lround(v * s));
}

bool separatedHorizontally(const Rect& a, const Rect& b) {
    return a.right() <= b.x || b.right() <= a.x;
}

// `boxesInside` must list inner boxes before outer ones, since an outer box is measured against
// the inner box's final size.
std::vector<Rect> place(const std::vector<Item>& items, const std::vector<size_t>& boxesInside,
                        double sx, double sy) {
    std::vector<Rect> rects(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        Rect& r = rects[i];
        r.x = scaled(item.slot.x, sx);
        r.y = scaled(item.slot.y, sy);
        r.width = scaled(item.slot.width, sx);
        r.height = scaled(item.slot.height, sy);
        if (item.box) continue;
        r.width = std::max(r.width, item.needWidth);
        // Grows evenly up and down: a slot 14 high that needs 24 moves up by 5.
        if (item.needHeight > r.height) {
            r.y -= (item.needHeight - r.height) / 2;
            r.height = item.needHeight;
        }
    }
    // Boxes from the innermost out, each around what it holds.
    for (size_t i : boxesInside) {
        Rect& box = rects[i];
        for (size_t j = 0; j < items.size(); ++j) {
            if (j == i || !items[i].slot.contains(items[j].slot)) continue;
            const int right = rects[j].right() + kBoxMargin;
            const int bottom = rects[j].bottom() + kBoxMargin;
            if (right > box.right()) box.width = right - box.x;
            if (bottom > box.bottom()) box.height = bottom - box.y;
        }
    }
    return rects;
}

}  // namespace

Result layout(const std::vector<Item>& items, double maxScale) {
    std::vector<size_t> boxes;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].box) boxes.push_back(i);
    // A box inside another has the smaller area, so sorting by area puts inner boxes first.
    std::sort(boxes.begin(), boxes.end(), [&](size_t a, size_t b) {
        const Rect& ra = items[a].slot;
        const Rect& rb = items[b].slot;
        return long(ra.width) * ra.height < long(rb.width) * rb.height;
    });

    Result result;
    const double step = 0.02;
    for (;;) {
        result.rects = place(items, boxes, result.scaleX, result.scaleY);
        bool wider = false, taller = false;
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = 0; j < items.size(); ++j) {
                if (i == j) continue;
                const Rect& si = items[i].slot;
                const Rect& sj = items[j].slot;
                const Rect& ri = result.rects[i];
                const Rect& rj = result.rects[j];
                // Membership is judged by the unscaled slots, so it stays the same at every scale.
                if (items[i].box && si.contains(sj)) {
                    // What a box holds stays in it (its right and bottom follow).
                    if (rj.x < ri.x) wider = true;
                    if (rj.y < ri.y) taller = true;
                } else if (j > i && !si.intersects(sj) && ri.intersects(rj)) {
                    (separatedHorizontally(si, sj) ? wider : taller) = true;
                }
            }
        }
        if (!wider && !taller) break;
        const bool canWiden = result.scaleX + step <= maxScale;
        const bool canHeighten = result.scaleY + step <= maxScale;
        // When an axis that must grow has reached the limit, the last placement is kept with its
        // remaining conflicts, even if the other axis could still grow.
        if ((wider && !canWiden) || (taller && !canHeighten)) break;
        if (wider) result.scaleX += step;
        if (taller) result.scaleY += step;
    }
    for (const Rect& r : result.rects) {
        result.width = std::max(result.width, r.right());
        result.height = std::max(result.height, r.bottom());
    }
    return result;
}

}  // namespace formlayout
