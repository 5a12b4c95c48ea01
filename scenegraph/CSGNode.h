#pragma once

#include <cstdio>

struct XmlElement;
class CSGNodeFactory;

// Type codes returned by getType().
enum CSGNodeType {
    NODE_PLAIN = 0,
    NODE_GROUP = 1,
    NODE_FLOOR = 2,
    NODE_WALL = 3,
    NODE_SNAKE = 4,
    NODE_ITEM_BIT = 16,  // every item type has this bit set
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
};

inline bool isItemType(int type) { return (type & NODE_ITEM_BIT) != 0; }
