/*
 * Redo and undo share this path, and the optional renumbering runs after the move.
 */
#include "ReorderNodeCommand.h"

#include "CLevelMapDoc.h"

void ReorderNodeCommand::move(unsigned from, unsigned to) {
    doc_.moveChild(group_, from, to);
    if (renumber_) renumber_();
}
