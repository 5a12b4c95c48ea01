#pragma once

#include <wx/treectrl.h>
#include <wx/wx.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelOutline.h"

class CLevelMapDoc;
class CSGNode;

// The outliner: the level's tree as the file holds it (LevelOutline's rows)
// in a tree control. Choosing a row selects what it stands for in the views;
// the views' selection shows on the rows; a row dragged onto a sibling takes
// its place, as one step.
class OutlinerPanel : public wxTreeCtrl {
public:
    OutlinerPanel(wxWindow* parent, CLevelMapDoc& doc);

    // The rows again from the document (after any change of the level):
    // the tree is built anew only when its rows differ.
    void refresh();
    // The highlighted rows from the document's selection.
    void showSelection();
    // Chooses the row of `node`, as a click on it does; false when no row
    // shows it.
    bool chooseNode(const CSGNode* node);
    // Only the rows whose names hold `text`, with the rows they lie in
    // (empty: every row).
    void setFilter(const std::string& text);

    // After a row was chosen or moved: the views draw again.
    std::function<void()> onChange;

private:
    void rebuild();
    int rowOf(const wxTreeItemId& item) const;

    LevelOutline outline_;
    Notifier<>::Subscription levelGoes_;
    std::vector<OutlineRow> rows_;
    std::vector<wxTreeItemId> items_;
    std::vector<std::string> shown_;  // the names and depths the tree holds
    std::string filter_;
    bool updating_ = false;
    int dragged_ = -1;
};
