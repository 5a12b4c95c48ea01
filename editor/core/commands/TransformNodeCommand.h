#pragma once

#include <memory>
#include <string>

#include "EditCommand.h"

class CLevelMapDoc;
class CSGGroup;
class CSGNode;

// A transform of a decoration put in, taken out or exchanged for another
// as one step: a static rotation added or dropped, an animation chosen. The
// node out of the tree is held here.
class TransformNodeCommand : public EditCommand {
public:
    // `next` into `group` at `position` in place of the child there when
    // `replaces` (else before it); a null `next` with `replaces` takes the
    // child out. The tree is changed through `doc`'s tree edits.
    TransformNodeCommand(std::string name, CSGGroup& group, unsigned position,
                         std::unique_ptr<CSGNode> next, bool replaces, CLevelMapDoc& doc);
    std::string name() const override { return name_; }
    void redo() override;
    void undo() override;

private:
    void swap(bool forward);

    std::string name_;
    CLevelMapDoc& doc_;
    CSGGroup& group_;
    unsigned position_;
    bool replaces_;
    std::unique_ptr<CSGNode> held_;  // the node out of the tree
    bool hasNext_;
};
