#include "CommandHistory.h"

void CommandHistory::perform(std::unique_ptr<EditCommand> command) {
    command->redo();
    push(std::move(command));
}

void CommandHistory::record(std::unique_ptr<EditCommand> command) {
    push(std::move(command));
}

void CommandHistory::push(std::unique_ptr<EditCommand> command) {
    if (done_ < steps_.size()) {
        // The undone steps cannot come back; nor can a saved state among them.
        if (saved_ != kNever && saved_ > done_) saved_ = kNever;
        steps_.resize(done_);
    }
    // A step that is the saved state keeps its own: merging into it would
    // make undo skip past what was saved.
    if (done_ > 0 && saved_ != done_ && steps_[done_ - 1]->absorb(*command)) return;
    steps_.push_back(std::move(command));
    ++done_;
}

std::string CommandHistory::undoName() const {
    return canUndo() ? steps_[done_ - 1]->name() : std::string();
}

std::string CommandHistory::redoName() const {
    return canRedo() ? steps_[done_]->name() : std::string();
}

void CommandHistory::undo() {
    if (!canUndo()) return;
    steps_[--done_]->undo();
}

void CommandHistory::redo() {
    if (!canRedo()) return;
    steps_[done_++]->redo();
}

void CommandHistory::markSaved() {
    saved_ = done_;
}

void CommandHistory::clear() {
    steps_.clear();
    done_ = 0;
    saved_ = 0;
}
