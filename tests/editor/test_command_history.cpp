// The editor's undo and redo history and the modified mark it keeps.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CommandHistory.h"

namespace {

// Sets one of two fields of a tiny "level"; spins on the same field merge.
struct Fields {
    int a = 0, b = 0;
};

class SetField : public EditCommand {
public:
    SetField(Fields& fields, int Fields::*field, int value, bool spin = false)
        : fields_(fields), field_(field), after_(value), spin_(spin) {}
    std::string name() const override { return spin_ ? "Spin" : "Set"; }
    void redo() override {
        before_ = fields_.*field_;
        fields_.*field_ = after_;
    }
    void undo() override { fields_.*field_ = before_; }
    bool absorb(const EditCommand& next) override {
        const auto* other = dynamic_cast<const SetField*>(&next);
        if (!spin_ || !other || !other->spin_ || other->field_ != field_) return false;
        after_ = other->after_;  // this step now leads from its own before to the last value
        return true;
    }

private:
    Fields& fields_;
    int Fields::*field_;
    int before_ = 0;
    int after_;
    bool spin_;
};

TEST(CommandHistory, UndoAndRedoWalkTheStepsAndNameThem) {
    Fields f;
    CommandHistory h;
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.undoName(), "");
    h.perform(std::make_unique<SetField>(f, &Fields::a, 1));
    h.perform(std::make_unique<SetField>(f, &Fields::b, 2));
    EXPECT_EQ(f.a, 1);
    EXPECT_EQ(f.b, 2);
    EXPECT_EQ(h.undoName(), "Set");
    h.undo();
    EXPECT_EQ(f.b, 0);
    EXPECT_EQ(h.redoName(), "Set");
    h.undo();
    EXPECT_EQ(f.a, 0);
    h.undo();  // nothing left: no change
    EXPECT_FALSE(h.canUndo());
    h.redo();
    h.redo();
    EXPECT_EQ(f.a, 1);
    EXPECT_EQ(f.b, 2);
    EXPECT_FALSE(h.canRedo());

    // A new step after an undo drops what could have been redone.
    h.undo();
    h.perform(std::make_unique<SetField>(f, &Fields::a, 5));
    EXPECT_FALSE(h.canRedo());
    h.undo();
    h.undo();
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.b, 0);
}

TEST(CommandHistory, RecordTakesAChangeAlreadyMade) {
    Fields f;
    CommandHistory h;
    auto drag = std::make_unique<SetField>(f, &Fields::a, 7);
    drag->redo();  // the drag moved the node while the mouse moved
    h.record(std::move(drag));
    EXPECT_EQ(f.a, 7);
    EXPECT_TRUE(h.modified());
    h.undo();
    EXPECT_EQ(f.a, 0);
}

TEST(CommandHistory, SpinsOnOneFieldMergeIntoOneStep) {
    Fields f;
    CommandHistory h;
    for (int v = 1; v <= 5; ++v) h.perform(std::make_unique<SetField>(f, &Fields::a, v, true));
    h.perform(std::make_unique<SetField>(f, &Fields::b, 9, true));  // another field: its own step
    EXPECT_EQ(f.a, 5);
    h.undo();
    EXPECT_EQ(f.b, 0);
    EXPECT_EQ(f.a, 5);
    h.undo();
    EXPECT_EQ(f.a, 0) << "five spins undone at once";
    EXPECT_FALSE(h.canUndo());
    h.redo();
    EXPECT_EQ(f.a, 5);
}

// The modified mark: set by any change, cleared by saving, and cleared again
// when undo or redo come back to the saved state.
TEST(CommandHistory, ModifiedMarkFollowsTheSavedState) {
    Fields f;
    CommandHistory h;
    EXPECT_FALSE(h.modified());
    h.perform(std::make_unique<SetField>(f, &Fields::a, 1));
    EXPECT_TRUE(h.modified());
    h.markSaved();
    EXPECT_FALSE(h.modified());
    h.perform(std::make_unique<SetField>(f, &Fields::a, 2));
    EXPECT_TRUE(h.modified());
    h.undo();
    EXPECT_FALSE(h.modified()) << "back at the saved state";
    h.undo();
    EXPECT_TRUE(h.modified());
    h.redo();
    EXPECT_FALSE(h.modified());

    // A spin right after saving is a step of its own, so undo can return to
    // the saved state.
    h.perform(std::make_unique<SetField>(f, &Fields::b, 1, true));
    h.markSaved();
    h.perform(std::make_unique<SetField>(f, &Fields::b, 2, true));
    h.perform(std::make_unique<SetField>(f, &Fields::b, 3, true));
    h.undo();
    EXPECT_EQ(f.b, 1);
    EXPECT_FALSE(h.modified());

    // Once the saved state is undone and replaced by another step, no undo
    // or redo leads back to it.
    h.undo();
    h.perform(std::make_unique<SetField>(f, &Fields::a, 8));
    EXPECT_TRUE(h.modified());
    h.undo();
    EXPECT_TRUE(h.modified());

    h.clear();
    EXPECT_FALSE(h.modified());
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
}

}  // namespace
