#pragma once

#include <cstdio>
#include <type_traits>

struct XmlElement;
class CSGNodeFactory;
class CSGGroup;

// Kind codes returned by getType(): each is a fact of the node's class,
// never a number read from a file (an item's ItemTypeID is data of the item).
enum CSGNodeType {
    NODE_PLAIN = 0,
    NODE_GROUP = 1,
    NODE_FLOOR = 2,
    NODE_WALL = 3,
    NODE_SNAKE = 4,
    NODE_ITEM = 16,
    NODE_START_MARKER = 256,
};

// The time value render() receives for the editor's flat plan view.
constexpr float PLAN_VIEW_TIME = -1.0f;

// Abstract node of the scene graph: draws itself, writes itself as an
// element of the level file and reads its fields back from a parsed element.
class CSGNode {
public:
    virtual ~CSGNode() = default;
    virtual int getType() const { return NODE_PLAIN; }
    virtual void prepareGL() {}
    virtual void render(float time) = 0;
    virtual void xmlWrite(FILE* out) const = 0;
    virtual void xmlRead(const XmlElement& element, CSGNodeFactory& factory) = 0;
    // The node as a group when it is one (of any kind), else nullptr: the
    // walks over the tree ask this of every node, and a virtual call costs
    // far less than a dynamic_cast there.
    virtual CSGGroup* asGroup() { return nullptr; }
    virtual const CSGGroup* asGroup() const { return nullptr; }
};

// The node as a T when getType() names T's kind (T::kNodeType), else nullptr.
// Each kind code belongs to one class, so the check replaces a dynamic_cast.
template <class T, class Node>
auto nodeAs(Node& node) {
    using Result = std::conditional_t<std::is_const_v<Node>, const T*, T*>;
    return node.getType() == T::kNodeType ? static_cast<Result>(&node) : nullptr;
}
