#include "ChangeFieldsCommand.h"

void ChangeFieldsCommand::redo() {
    for (const Action& a : apply_) a();
}

void ChangeFieldsCommand::undo() {
    for (auto a = revert_.rbegin(); a != revert_.rend(); ++a) (*a)();
}

bool ChangeFieldsCommand::absorb(const EditCommand& next) {
    auto* other = dynamic_cast<const ChangeFieldsCommand*>(&next);
    if (!other || mergeKey_.empty() || other->mergeKey_ != mergeKey_) return false;
    // The run ends where the newest step left it; undo goes back to where
    // the first began.
    apply_ = other->apply_;
    return true;
}
