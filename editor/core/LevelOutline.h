#pragma once

#include <string>
#include <vector>

#include "Notifier.h"

class CLevelMapDoc;
class CSGNode;
class CSGGroup;
class PlacedNode;

// One node of the level as the outliner lists it.
struct OutlineRow {
    enum Kind {
        Settings,
        Textures,
        Sky,
        LevelGroup,
        Floor,
        Wall,
        Item,
        Decoration,  // a group beside the playing field
        Group,       // any other group
        Transform,
        Light,
        Other,
    };
    CSGNode* node;
    CSGGroup* parent;  // the group holding it
    int depth;         // 0: a child of the file's outermost group
    Kind kind;
    std::string name;  // walls and items as the level check names them
};

// The outliner's logic: the level's tree as the file holds it, row by row,
// each node named so that a level check message leads to it; what choosing
// a row selects in the views (and which rows show the views' selection); a
// node dragged to another place among its siblings as one step.
class LevelOutline {
public:
    explicit LevelOutline(CLevelMapDoc& doc);

    // Every node the file holds, depth first in file order (the editor's
    // own, such as the snake's start marker, left out). Made afresh on each
    // call: the rows hold no state of their own.
    std::vector<OutlineRow> rows() const;

    // What choosing the row selects in the views: the floor, a wall (of the
    // field or a shape of a decoration) or an item of the field itself; a
    // decoration's or a light's handle; for a transform among a
    // decoration's own children, that transform's handle; for anything else
    // inside a decoration, that decoration; for a
    // group in the field, its walls and items. Nothing for what only the
    // level properties form shows (settings, texture list, sky box, the
    // playing field as a whole).
    std::vector<PlacedNode*> selectionFor(const OutlineRow& row) const;
    // Chooses the row: the document selects what it stands for, and the row
    // stays the one the outliner shows as long as that selection does.
    void choose(const OutlineRow& row);
    // The rows that show the document's selection: the chosen row while its
    // selection stands, else the rows of the selected nodes themselves.
    std::vector<size_t> selectedRows(const std::vector<OutlineRow>& rows) const;

    // Whether `row` can be dropped on `target`: two nodes of one group.
    bool canMove(const OutlineRow& row, const OutlineRow& target) const;
    // `row`'s node takes `target`'s place among its siblings (before it when
    // moving up, after it when moving down), as one undoable step.
    bool move(const OutlineRow& row, const OutlineRow& target);

private:
    CLevelMapDoc& doc_;
    const CSGNode* chosen_ = nullptr;
    bool choosing_ = false;
    Notifier<>::Subscription selectionChanged_, levelReplaced_;
};
