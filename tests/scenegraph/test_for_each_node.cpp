#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "CSGGroup.h"
#include "ForEachNode.h"

namespace {
// A leaf that knows its name; `type` lets it claim any type code, as an item
// read from a file can.
struct Named : CSGNode {
    explicit Named(std::string n, int t = NODE_PLAIN) : name(std::move(n)), type(t) {}
    int getType() const override { return type; }
    void render(float) override {}
    void xmlWrite(FILE*) const override {}
    void xmlRead(const XmlElement&, CSGNodeFactory&) override {}
    std::string name;
    int type;
};
struct NamedGroup : CSGGroup {
    explicit NamedGroup(std::string n) : name(std::move(n)) {}
    std::string name;
};

std::string nameOf(const CSGNode& node) {
    if (auto* n = dynamic_cast<const Named*>(&node)) return n->name;
    if (auto* g = dynamic_cast<const NamedGroup*>(&node)) return g->name;
    return "?";
}

// root: a, g1 { b, g2 { c, f }, d }, x (claims the group code), e
struct Tree {
    CSGGroup root;
    CSGNode* x = nullptr;
    CSGNode* f = nullptr;
    Tree() {
        root.append(std::make_unique<Named>("a"));
        auto* g1 = static_cast<CSGGroup*>(root.append(std::make_unique<NamedGroup>("g1")));
        g1->append(std::make_unique<Named>("b"));
        auto* g2 = static_cast<CSGGroup*>(g1->append(std::make_unique<NamedGroup>("g2")));
        g2->append(std::make_unique<Named>("c"));
        f = g2->append(std::make_unique<Named>("f"));
        g1->append(std::make_unique<Named>("d"));
        x = root.append(std::make_unique<Named>("x", NODE_GROUP));
        root.append(std::make_unique<Named>("e"));
    }
};
}  // namespace

TEST(ForEachNode, VisitsDepthFirstInDocumentOrderAndObeysTheVisitor) {
    Tree tree;
    struct Case {
        const char* at;  // the node the visitor answers for ("" for none)
        NodeWalk answer;
        const char* visited;
        NodeWalk result;
    };
    const Case cases[] = {
        {"", NodeWalk::Continue, "a g1 b g2 c f d x e", NodeWalk::Continue},
        {"c", NodeWalk::Stop, "a g1 b g2 c", NodeWalk::Stop},
        {"c", NodeWalk::LeaveGroup, "a g1 b g2 c d x e", NodeWalk::Continue},
        {"b", NodeWalk::LeaveGroup, "a g1 b x e", NodeWalk::Continue},
        // A group that answers LeaveGroup is not entered either.
        {"g1", NodeWalk::LeaveGroup, "a g1", NodeWalk::Continue},
    };
    for (const Case& c : cases) {
        std::string visited;
        const NodeWalk result = forEachNode(tree.root, [&](CSGNode& node) {
            visited += (visited.empty() ? "" : " ") + nameOf(node);
            return nameOf(node) == c.at ? c.answer : NodeWalk::Continue;
        });
        EXPECT_EQ(visited, c.visited) << c.at;
        EXPECT_EQ(result, c.result) << c.at;
    }

    // Typed: only the nodes of a class, from a const tree too.
    std::string groups, leaves;
    forEachNodeOf<CSGGroup>(tree.root, [&](CSGGroup& g) { groups += nameOf(g) + " "; });
    forEachNodeOf<Named>(std::as_const(tree.root), [&](const Named& n) { leaves += n.name + " "; });
    EXPECT_EQ(groups, "g1 g2 ");
    EXPECT_EQ(leaves, "a b c f d x e ");
}

TEST(ForEachNode, FindNodeDescendsOnlyIntoRealGroups) {
    Tree tree;
    unsigned position = 99;
    CSGGroup* parent = nullptr;
    // x claims the group code but has no children to search.
    ASSERT_TRUE(tree.root.findNode(tree.f, position, parent));
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(nameOf(*parent), "g2");
    Named stranger("s");
    EXPECT_FALSE(tree.root.findNode(&stranger, position, parent));
}
