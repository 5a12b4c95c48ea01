/*
 * Sets type and amount of several items together, keeping the old and new pair for each. make()
 * records just the items that would differ and changes none of them; the values are written by
 * redo() and put back by undo().
 */
#include "ChangeItemTypeCommand.h"

#include "Item.h"

float ChangeItemTypeCommand::startingAmount(int type, float current) {
    // A kind whose amount means something starts with the table's; another
    // keeps what the item had.
    const ItemKind* kind = findItemKind(type);
    return kind && kind->hasAmount ? kind->defaultAmount : current;
}

std::unique_ptr<ChangeItemTypeCommand> ChangeItemTypeCommand::make(const std::vector<Item*>& items,
                                                                   int type) {
    std::vector<Change> changes;
    for (Item* item : items) {
        if (!item) continue;
        const float amount = startingAmount(type, item->amount);
        // An item already of this type is still recorded when its kind has a default amount and
        // the item's differs: with a default of 5 and a current 3, choosing the same type again
        // gives 5.
        if (item->itemType == type && item->amount == amount) continue;
        changes.push_back({item, item->itemType, type, item->amount, amount});
    }
    if (changes.empty()) return nullptr;
    return std::unique_ptr<ChangeItemTypeCommand>(new ChangeItemTypeCommand(std::move(changes)));
}

void ChangeItemTypeCommand::redo() {
    for (const Change& c : changes_) {
        c.item->itemType = c.typeAfter;
        c.item->amount = c.amountAfter;
    }
}

void ChangeItemTypeCommand::undo() {
    for (auto c = changes_.rbegin(); c != changes_.rend(); ++c) {
        c->item->itemType = c->typeBefore;
        c->item->amount = c->amountBefore;
    }
}
