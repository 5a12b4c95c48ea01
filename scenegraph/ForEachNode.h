#pragma once

#include <type_traits>

#include "CSGGroup.h"

// What a visitor of forEachNode asks for after a node.
enum class NodeWalk {
    Continue,    // go on: into the node's children when it is a group, then on
    LeaveGroup,  // skip the rest of the group holding the node (the node's own
                 // children too); the walk goes on after that group
    Stop,        // end the whole walk
};

namespace node_walk_detail {
template <class Node, class Fn>
NodeWalk visit(Fn& fn, Node& node) {
    if constexpr (std::is_void_v<std::invoke_result_t<Fn&, Node&>>) {
        fn(node);
        return NodeWalk::Continue;
    } else {
        return fn(node);
    }
}

// Group is CSGGroup or const CSGGroup; the nodes are given with its constness.
template <class Group, class Fn>
NodeWalk walk(Group& group, Fn& fn) {
    using Node = std::conditional_t<std::is_const_v<Group>, const CSGNode, CSGNode>;
    for (const auto& child : group.children) {
        Node& node = *child;
        const NodeWalk next = visit<Node>(fn, node);
        if (next == NodeWalk::Stop) return NodeWalk::Stop;
        if (next == NodeWalk::LeaveGroup) return NodeWalk::Continue;
        if (Group* sub = node.asGroup())
            if (walk(*sub, fn) == NodeWalk::Stop) return NodeWalk::Stop;
    }
    return NodeWalk::Continue;
}
}  // namespace node_walk_detail

// Visits every node below `group` (not the group itself) depth-first in
// document order: a node, then its children when it is a group, then its
// next sibling. `fn` takes a CSGNode& (const CSGNode& for a const group) and
// returns nothing (visit all) or a NodeWalk. Returns NodeWalk::Stop when a
// visitor stopped the walk, NodeWalk::Continue otherwise. The tree must not
// change shape during the walk.
template <class Fn>
NodeWalk forEachNode(CSGGroup& group, Fn&& fn) {
    return node_walk_detail::walk(group, fn);
}
template <class Fn>
NodeWalk forEachNode(const CSGGroup& group, Fn&& fn) {
    return node_walk_detail::walk(group, fn);
}

// The same walk, calling `fn` only for the nodes that are a T (given as
// const T& when the group is const); the others are passed over, their
// children still visited.
template <class T, class Group, class Fn>
NodeWalk forEachNodeOf(Group& group, Fn&& fn) {
    using Target = std::conditional_t<std::is_const_v<Group>, const T, T>;
    return forEachNode(group, [&fn](auto& node) {
        if (auto* typed = dynamic_cast<Target*>(&node))
            return node_walk_detail::visit<Target>(fn, *typed);
        return NodeWalk::Continue;
    });
}
