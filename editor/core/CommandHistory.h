#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/EditCommand.h"

// The document's undo and redo stacks, and whether the level differs from
// what was last saved (the modified mark).
class CommandHistory {
public:
    // Does `command` and makes it the newest step; what could be redone is
    // dropped.
    void perform(std::unique_ptr<EditCommand> command);
    // Takes a command whose change is already made (a drag that moved the
    // node while the mouse moved) as the newest step.
    void record(std::unique_ptr<EditCommand> command);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The name of the step undo or redo would take; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;
    // Every step kept, done and undone, oldest first: how many there are,
    // how many of them are done, and the name of one.
    size_t stepCount() const { return steps_.size(); }
    size_t doneCount() const { return done_; }
    std::string stepName(size_t index) const {
        return index < steps_.size() ? steps_[index]->name() : std::string();
    }
    void undo();
    void redo();

    // The level as it stands was saved (or opened, or made new).
    void markSaved();
    // What is open differs from every saved state (a recovered backup).
    void markUnsaved() { saved_ = kNever; }
    bool modified() const { return done_ != saved_; }
    // A new or opened level starts a history of its own, unmodified.
    void clear();

private:
    void push(std::unique_ptr<EditCommand> command);

    std::vector<std::unique_ptr<EditCommand>> steps_;
    size_t done_ = 0;   // steps_[0, done_) are done, the rest undone
    size_t saved_ = 0;  // done_ when the level was saved; kNever once that state is gone
    static constexpr size_t kNever = static_cast<size_t>(-1);
};
