#include "ReorderNodeCommand.h"

#include <memory>
#include <utility>

#include "CSGGroup.h"

void ReorderNodeCommand::move(unsigned from, unsigned to) {
    auto& children = group_.children;
    std::unique_ptr<CSGNode> node = std::move(children[from]);
    children.erase(children.begin() + from);
    children.insert(children.begin() + to, std::move(node));
    if (renumber_) renumber_();
}
