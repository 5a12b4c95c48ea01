#pragma once

#include <memory>
#include <string>

#include "EditCommand.h"

class CLevelMapDoc;
class CICubeMapNode;
class CSGGroup;

// The sky box switched on (a new one with the default pictures, first among
// the root's children) or off, as one step; the reader's remembered sky box
// follows. While off, the node is held here.
class SkyBoxCommand : public EditCommand {
public:
    static constexpr const char* kName = "Sky Box";
    static constexpr const char* kDefaultBaseName = "../data/CubeMaps/Special/default.png";

    // A new default sky box; nothing when the level has one.
    static std::unique_ptr<SkyBoxCommand> switchOn(CLevelMapDoc& doc);
    // The level's sky box taken away; nothing when it has none.
    static std::unique_ptr<SkyBoxCommand> switchOff(CLevelMapDoc& doc);

    std::string name() const override { return kName; }
    void redo() override { on_ ? putIn() : takeOut(); }
    void undo() override { on_ ? takeOut() : putIn(); }

private:
    SkyBoxCommand(CLevelMapDoc& doc, CSGGroup& parent, unsigned position, CICubeMapNode* sky,
                  bool on)
        : doc_(doc), parent_(parent), position_(position), sky_(sky), on_(on) {}
    void putIn();
    void takeOut();

    CLevelMapDoc& doc_;
    CSGGroup& parent_;
    unsigned position_;
    CICubeMapNode* sky_;
    bool on_;
    std::unique_ptr<CICubeMapNode> held_;
};
