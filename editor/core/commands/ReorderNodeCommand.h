#pragma once

#include <functional>
#include <string>
#include <utility>

#include "EditCommand.h"

class CLevelMapDoc;
class CSGGroup;

// A child of a group moved to another place among its siblings: the order
// the file holds them in (and so the numbers the level check gives them, the
// order lights are numbered in, the order a decoration's transforms apply).
class ReorderNodeCommand : public EditCommand {
public:
    // The child at `from` goes to `to` (both positions in the group's list,
    // `to` counted as the list is once the child is out of it).
    // `renumber` runs after every move (lights take their numbers from
    // their order).
    ReorderNodeCommand(CLevelMapDoc& doc, CSGGroup& group, unsigned from, unsigned to,
                       std::function<void()> renumber = {})
        : doc_(doc), group_(group), from_(from), to_(to), renumber_(std::move(renumber)) {}
    std::string name() const override { return "Reorder"; }
    void redo() override { move(from_, to_); }
    void undo() override { move(to_, from_); }

private:
    void move(unsigned from, unsigned to);

    CLevelMapDoc& doc_;
    CSGGroup& group_;
    unsigned from_, to_;
    std::function<void()> renumber_;
};
