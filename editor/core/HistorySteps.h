#pragma once

#include <string>
#include <vector>

class CLevelMapDoc;

// The undo history as a list: the level as opened, then each step by its
// name, the steps undone after the current state. Choosing a row undoes or
// redoes until that row's state is the level's.
namespace historysteps {

struct Row {
    std::string name;  // "Level as opened", then the steps' names
    bool done;         // the row's state is the current one or before it
    bool current;      // the level stands in this row's state
};
std::vector<Row> rows(const CLevelMapDoc& doc);

// Undoes or redoes until `row` (0: the level as opened, k: after k steps) is
// the level's state; false when it is out of the list or already current.
bool goTo(CLevelMapDoc& doc, size_t row);

}  // namespace historysteps
