/*
 * Presents the document's history as a list of states and moves between them, where row k is the
 * level after k steps.
 */
#include "HistorySteps.h"

#include "CLevelMapDoc.h"

namespace historysteps {

std::vector<Row> rows(const CLevelMapDoc& doc) {
    const CommandHistory& history = doc.history();
    std::vector<Row> list;
    list.push_back({"Level as opened", true, history.doneCount() == 0});
    for (size_t k = 0; k < history.stepCount(); ++k)
        list.push_back(
            {history.stepName(k), k < history.doneCount(), k + 1 == history.doneCount()});
    return list;
}

bool goTo(CLevelMapDoc& doc, size_t row) {
    const CommandHistory& history = doc.history();
    // With three steps and two done, row 2 is current: row 0 undoes twice, row 3 redoes once.
    if (row > history.stepCount() || row == history.doneCount()) return false;
    while (history.doneCount() > row) doc.undo();
    while (history.doneCount() < row) doc.redo();
    return true;
}

}  // namespace historysteps
