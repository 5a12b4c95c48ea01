/*
 * Mirrors the rows of a LevelOutline in a multiple-selection tree. refresh() fetches the rows,
 * rebuild() remakes the items when the names, depths or filter differ, and showSelection() copies
 * the document's selection onto the items. After a refresh rows_ and items_ run in parallel: index
 * k is one row, and its item is invalid when the filter leaves the row out. updating_ is set while
 * the code itself changes the tree, so that the selection handler does not take the events this
 * causes for a user's choice.
 */
#include "OutlinerPanel.h"

#include "CLevelMapDoc.h"
#include "OutlineFilter.h"

namespace {
// A tree item's row number.
class RowData : public wxTreeItemData {
public:
    explicit RowData(int row) : row(row) {}
    int row;
};
}  // namespace

OutlinerPanel::OutlinerPanel(wxWindow* parent, CLevelMapDoc& doc)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE),
      outline_(doc) {
    // No row may keep a node of a level that goes.
    levelGoes_ = doc.levelWillBeReplaced.subscribe([this] {
        updating_ = true;
        DeleteAllItems();
        updating_ = false;
        rows_.clear();
        items_.clear();
        // With shown_ empty the next refresh() is sure to rebuild, since the list it compares
        // holds at least the filter's entry.
        shown_.clear();
    });
    Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
        if (updating_) return;
        const int row = rowOf(e.GetItem());
        // With multiple selection the event can also come for a row that was just deselected; that
        // is no choice.
        if (row < 0 || !IsSelected(e.GetItem())) return;
        outline_.choose(rows_[size_t(row)]);
        // Exactly the chosen row, whatever else was highlighted.
        showSelection();
        if (onChange) onChange();
    });
    Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& e) {
        dragged_ = rowOf(e.GetItem());
        if (dragged_ >= 0) e.Allow();
    });
    Bind(wxEVT_TREE_END_DRAG, [this](wxTreeEvent& e) {
        const int from = dragged_, to = rowOf(e.GetItem());
        dragged_ = -1;
        if (from < 0 || to < 0) return;
        // Copies, because refresh() replaces rows_ before moved.node is used.
        const OutlineRow moved = rows_[size_t(from)], target = rows_[size_t(to)];
        if (!outline_.move(moved, target)) return;
        refresh();
        chooseNode(moved.node);
    });
}

int OutlinerPanel::rowOf(const wxTreeItemId& item) const {
    if (!item.IsOk()) return -1;
    auto* data = dynamic_cast<RowData*>(GetItemData(item));
    return data && data->row < int(rows_.size()) ? data->row : -1;
}

void OutlinerPanel::refresh() {
    // Replaced even when the tree stays as it is: the same names and depths may now stand for
    // other nodes.
    rows_ = outline_.rows();
    std::vector<std::string> shown;
    for (const OutlineRow& r : rows_) shown.push_back(std::to_string(r.depth) + " " + r.name);
    shown.push_back(filter_);
    if (shown != shown_) {
        shown_ = std::move(shown);
        rebuild();
    }
    showSelection();
}

void OutlinerPanel::rebuild() {
    updating_ = true;
    Freeze();
    DeleteAllItems();
    items_.clear();
    const wxTreeItemId root = AddRoot("level");
    std::vector<wxTreeItemId> parents{root};
    const std::vector<bool> kept = outlinefilter::shownRows(rows_, filter_);
    for (size_t k = 0; k < rows_.size(); ++k) {
        const OutlineRow& r = rows_[k];
        // A row left out by the filter has every row inside it left out too.
        if (!kept[k]) {
            items_.emplace_back();
            continue;
        }
        // parents[d] is the item that rows of depth d hang from. After a row of depth 2 the list
        // has 4 entries (the root and three rows); a row of depth 1 that follows cuts it to 2, so
        // its parent is the last row of depth 0.
        parents.resize(size_t(r.depth) + 1);
        const wxTreeItemId item =
            AppendItem(parents.back(), wxString::FromUTF8(r.name), -1, -1, new RowData(int(k)));
        items_.push_back(item);
        parents.push_back(item);
    }
    // Every group open: the whole level at a glance.
    for (const wxTreeItemId& item : items_)
        if (item.IsOk() && ItemHasChildren(item)) Expand(item);
    Thaw();
    updating_ = false;
}

void OutlinerPanel::showSelection() {
    updating_ = true;
    const std::vector<size_t> selected = outline_.selectedRows(rows_);
    std::vector<bool> on(items_.size(), false);
    for (size_t k : selected)
        if (k < on.size()) on[k] = true;
    // Only items whose state differs are touched, so an unchanged selection changes nothing in the
    // control.
    for (size_t k = 0; k < items_.size(); ++k)
        if (items_[k].IsOk() && IsSelected(items_[k]) != on[k]) SelectItem(items_[k], on[k]);
    if (!selected.empty() && selected.front() < items_.size() && items_[selected.front()].IsOk())
        EnsureVisible(items_[selected.front()]);
    updating_ = false;
}

bool OutlinerPanel::chooseNode(const CSGNode* node) {
    for (size_t k = 0; k < rows_.size(); ++k)
        if (rows_[k].node == node) {
            outline_.choose(rows_[k]);
            showSelection();
            if (onChange) onChange();
            return true;
        }
    return false;
}

void OutlinerPanel::setFilter(const std::string& text) {
    if (text == filter_) return;
    filter_ = text;
    refresh();
}
