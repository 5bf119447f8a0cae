/*
 * Creates parse tree nodes inside a pool and copies whole subtrees. Copies are made by
 * parse_tree_new_node too, so they count against the same node limit, but the duplication sets
 * their links itself.
 */
#include "parse_tree.h"

#include <utility>
#include <vector>

automaton_node make_token(unsigned kind)
{
    automaton_node token{};
    token.operand.group = 0;
    token.kind = kind;
    return token;
}

parse_tree_pool::~parse_tree_pool() = default;

parse_tree_node* parse_tree_new_node(parse_tree_pool& pool, parse_tree_node* left, parse_tree_node* right,
                                     automaton_node token)
{
    // Checked before anything is added, so on a throw the pool and the children's parent links are
    // unchanged.
    if (static_cast<std::int64_t>(pool.nodes.size()) >= PATTERN_MAX_TREE_NODES)
        throw pattern_space_exhausted{};
    // Other nodes keep this address in their links, so the container must not move its elements as
    // it grows.
    parse_tree_node& node = pool.nodes.emplace_back();
    node.left = left;
    node.right = right;
    node.token = token;
    // The token may come from another node with these marks set; parse_tree_duplicate sets them
    // again after the call.
    node.token.duplicated = 0;
    node.token.optional_group = 0;
    if (left)
        left->parent = &node;
    if (right)
        right->parent = &node;
    return &node;
}

parse_tree_node* parse_tree_duplicate(parse_tree_pool& pool, const parse_tree_node* root)
{
    if (!root)
        return nullptr;
    // Explicit stack: trees built from intervals can be very deep.
    struct pending {
        const parse_tree_node* source;
        parse_tree_node* copy_parent;
        bool as_left;
    };
    parse_tree_node* result = nullptr;
    std::vector<pending> stack{{root, nullptr, true}};
    while (!stack.empty()) {
        pending item = stack.back();
        stack.pop_back();
        parse_tree_node* copy = parse_tree_new_node(pool, nullptr, nullptr, item.source->token);
        copy->token.duplicated = 1;
        copy->token.optional_group = item.source->token.optional_group;
        // The root's copy gets a null parent, and the caller has to attach it.
        copy->parent = item.copy_parent;
        if (!item.copy_parent)
            result = copy;
        else if (item.as_left)
            item.copy_parent->left = copy;
        else
            item.copy_parent->right = copy;
        // The right child is pushed first so that the left is popped first: copies enter the pool
        // as node, left subtree, right subtree.
        if (item.source->right)
            stack.push_back({item.source->right, copy, false});
        if (item.source->left)
            stack.push_back({item.source->left, copy, true});
    }
    return result;
}
