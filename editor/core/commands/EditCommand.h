#pragma once

#include <string>

// One change of the level that can be taken back and made again. A command
// is made with everything it needs to do both; redo() is called once when it
// is performed and again for every redo, undo() for every undo.
class EditCommand {
public:
    virtual ~EditCommand() = default;
    // What the edit menu shows after "Undo " and "Redo " ("Move", "Delete").
    virtual std::string name() const = 0;
    virtual void redo() = 0;
    virtual void undo() = 0;
    // Takes `next`, just performed after this one, into this command (a run
    // of spins on one field becomes one step); false when it stays apart.
    virtual bool absorb(const EditCommand& next) {
        (void)next;
        return false;
    }
};
