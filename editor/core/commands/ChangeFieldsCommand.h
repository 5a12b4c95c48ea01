#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EditCommand.h"

// Values of fields of the level's nodes changed as one step: what a form's
// Apply stores, a texture dialog's spin or Apply. Each change is a pair of
// actions, one giving the field its new value, one its old; they are made
// in order and taken back in reverse. A step with a merge key takes the next
// step of the same key into itself (a run of spins on one arrow pair).
class ChangeFieldsCommand : public EditCommand {
public:
    using Action = std::function<void()>;
    ChangeFieldsCommand(std::string name, std::vector<Action> apply, std::vector<Action> revert,
                        std::string mergeKey = {})
        : name_(std::move(name)),
          apply_(std::move(apply)),
          revert_(std::move(revert)),
          mergeKey_(std::move(mergeKey)) {}

    std::string name() const override { return name_; }
    void redo() override;
    void undo() override;
    bool absorb(const EditCommand& next) override;

private:
    std::string name_;
    std::vector<Action> apply_, revert_;
    std::string mergeKey_;
};
