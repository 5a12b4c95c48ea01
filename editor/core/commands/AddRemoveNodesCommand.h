#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DocumentTextures.h"
#include "EditCommand.h"

class CLevelMapDoc;
class CSGGroup;
class CSGNode;

// Nodes put into the level or taken out of it as one step: a wall dragged
// out, an item inserted, a paste or duplicate (adding), Delete or Cut
// (removing). The texture table goes with them: the one with the nodes in
// and the one with them out, so that a wall's reference to its picture comes
// and goes with the wall. While out of the tree the nodes are held here, so
// later steps of the history can still name them.
class AddRemoveNodesCommand : public EditCommand {
public:
    // Where a node sits (or is to sit): its group and its place among the
    // group's children.
    struct Place {
        CSGGroup* parent;
        unsigned position;
        CSGNode* node;
    };

    // `nodes` to be added at `places` (one each, same order; positions as
    // they will be once all are in).
    static std::unique_ptr<AddRemoveNodesCommand> adding(
        std::string name, CLevelMapDoc& doc, std::vector<Place> places,
        std::vector<std::unique_ptr<CSGNode>> nodes, DocumentTextures tableWithout,
        DocumentTextures tableWith);
    // Nodes already in the tree at `places` to be taken out.
    static std::unique_ptr<AddRemoveNodesCommand> removing(std::string name, CLevelMapDoc& doc,
                                                           std::vector<Place> places,
                                                           DocumentTextures tableWith,
                                                           DocumentTextures tableWithout);
    // Nodes already put into the tree (a wall dragged out while the mouse
    // moved), recorded as added.
    static std::unique_ptr<AddRemoveNodesCommand> added(std::string name, CLevelMapDoc& doc,
                                                        std::vector<Place> places,
                                                        DocumentTextures tableWithout,
                                                        DocumentTextures tableWith);

    std::string name() const override { return name_; }
    void redo() override;
    void undo() override;

private:
    AddRemoveNodesCommand(std::string name, CLevelMapDoc& doc, std::vector<Place> places, bool adds,
                          DocumentTextures tableWithout, DocumentTextures tableWith);
    void putIn();
    void takeOut();
    void setTable(const DocumentTextures& table);

    std::string name_;
    CLevelMapDoc& doc_;
    std::vector<Place> places_;                   // in document order within each group
    std::vector<std::unique_ptr<CSGNode>> held_;  // one per place while out of the tree
    bool adds_;
    DocumentTextures tableWithout_, tableWith_;
};
