#include "TransformNodeCommand.h"

#include <utility>

#include "CLevelMapDoc.h"
#include "CSGGroup.h"

TransformNodeCommand::TransformNodeCommand(std::string name, CSGGroup& group, unsigned position,
                                           std::unique_ptr<CSGNode> next, bool replaces,
                                           CLevelMapDoc& doc)
    : name_(std::move(name)),
      doc_(doc),
      group_(group),
      position_(position),
      replaces_(replaces),
      held_(std::move(next)),
      hasNext_(held_ != nullptr) {}

// Forward: what is held goes in (in place of the child at the position when
// replacing) and what came out is held; backward the opposite.
void TransformNodeCommand::swap(bool forward) {
    const bool putsIn = replaces_ ? !forward : forward;
    if (replaces_ && hasNext_)
        held_ = doc_.replaceChild(group_, position_, std::move(held_));
    else if (putsIn)
        doc_.insertChild(group_, position_, std::move(held_));
    else
        held_ = doc_.removeChild(group_, position_);
}

void TransformNodeCommand::redo() {
    swap(true);
}
void TransformNodeCommand::undo() {
    swap(false);
}
