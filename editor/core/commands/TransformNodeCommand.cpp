#include "TransformNodeCommand.h"

#include <utility>

#include "CLevelMapDoc.h"
#include "CSGGroup.h"

TransformNodeCommand::TransformNodeCommand(std::string name, CSGGroup& group, unsigned position,
                                           std::unique_ptr<CSGNode> next, bool replaces,
                                           CLevelMapDoc* doc)
    : name_(std::move(name)),
      doc_(doc),
      group_(group),
      position_(position),
      replaces_(replaces),
      held_(std::move(next)),
      hasNext_(held_ != nullptr) {}

void TransformNodeCommand::leaving(const CSGNode* node) {
    if (doc_) doc_->nodeLeaving(node);
}

// Forward: what is held goes in (in place of the child at the position when
// replacing) and what came out is held; backward the opposite.
void TransformNodeCommand::swap(bool forward) {
    auto& children = group_.children;
    auto at = children.begin() + position_;
    if (replaces_ && hasNext_) {
        leaving(at->get());
        std::swap(*at, held_);
    } else if (replaces_) {  // taking out
        if (forward) {
            leaving(at->get());
            held_ = std::move(*at);
            children.erase(at);
        } else {
            children.insert(at, std::move(held_));
        }
    } else {  // putting in
        if (forward) {
            children.insert(at, std::move(held_));
        } else {
            leaving(at->get());
            held_ = std::move(*at);
            children.erase(at);
        }
    }
}

void TransformNodeCommand::redo() {
    swap(true);
}
void TransformNodeCommand::undo() {
    swap(false);
}
