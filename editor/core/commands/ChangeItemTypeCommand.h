#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EditCommand.h"

class Item;

// Special items given another type as one step; each one's amount is reset
// to the new type's own (an extra life keeps its amount).
class ChangeItemTypeCommand : public EditCommand {
public:
    static constexpr const char* kName = "Item Type";

    // The amount a special item of `type` starts with; `current` for a type
    // that has none of its own.
    static float startingAmount(int type, float current);

    // Every one of `items` of type `type`; nothing when none would change.
    static std::unique_ptr<ChangeItemTypeCommand> make(const std::vector<Item*>& items, int type);

    std::string name() const override { return kName; }
    void redo() override;
    void undo() override;

private:
    struct Change {
        Item* item;
        int typeBefore, typeAfter;
        float amountBefore, amountAfter;
    };
    explicit ChangeItemTypeCommand(std::vector<Change> changes) : changes_(std::move(changes)) {}
    std::vector<Change> changes_;
};
