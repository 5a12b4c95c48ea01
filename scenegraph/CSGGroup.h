#pragma once

#include <memory>
#include <vector>

#include "CSGNode.h"

// A node with an ordered list of children that it owns. Drawing confines the
// children's matrix changes (and, with saveLightState, lighting changes) to
// the group; every child is drawn under its position as selection name.
class CSGGroup : public CSGNode {
public:
    bool saveLightState = true;
    std::vector<std::unique_ptr<CSGNode>> children;

    ~CSGGroup() override;
    int getType() const override { return NODE_GROUP; }
    CSGGroup* asGroup() override { return this; }
    const CSGGroup* asGroup() const override { return this; }
    void prepareGL() override;
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
    // Deletes every child, first to last, and empties the list.
    virtual void clear();

    // The child at `index`, or nullptr when index >= number of children.
    CSGNode* getChild(unsigned index) const;
    // Where `node` sits: its position in the list of the group holding it and
    // that group, searching depth-first; false when it is not in this subtree.
    bool findNode(const CSGNode* node, unsigned& position, CSGGroup*& parent);

    // Appends `node` (taking ownership) and returns it.
    CSGNode* append(std::unique_ptr<CSGNode> node);

protected:
    // Children and end tag, shared by every group element name.
    void writeGroup(FILE* out, const char* elementName) const;
};
