#include "automaton_build.h"

#include "fileutils/pattern.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// Visits every node of a tree, parents before children.
template <typename Visit>
void preorder(parse_tree_node* root, Visit visit)
{
    std::vector<parse_tree_node*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        parse_tree_node* node = stack.back();
        stack.pop_back();
        visit(node);
        if (node->right)
            stack.push_back(node->right);
        if (node->left)
            stack.push_back(node->left);
    }
}

// Visits every node of a tree, children before parents, left first.
template <typename Visit>
void postorder(parse_tree_node* root, Visit visit)
{
    std::vector<std::pair<parse_tree_node*, bool>> stack;
    if (root)
        stack.push_back({root, false});
    while (!stack.empty()) {
        auto [node, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            visit(node);
            continue;
        }
        stack.push_back({node, true});
        if (node->right)
            stack.push_back({node->right, false});
        if (node->left)
            stack.push_back({node->left, false});
    }
}

void merge_nested_groups(pattern_automaton& dfa, pattern_buffer& buffer, parse_tree_node* root)
{
    dfa.group_count = buffer.re_nsub;
    dfa.group_map.resize(buffer.re_nsub);
    for (std::size_t i = 0; i < buffer.re_nsub; ++i)
        dfa.group_map[i] = static_cast<std::int64_t>(i);
    dfa.backref_groups = 0;
    preorder(root, [&](parse_tree_node* node) {
        automaton_node& token = node->token;
        if (token.kind == TOK_BACKREF) {
            token.operand.group = dfa.group_map[static_cast<std::size_t>(token.operand.group)];
            if (token.operand.group < 64)
                dfa.backref_groups |= std::uint64_t{1} << token.operand.group;
            return;
        }
        if (token.kind != TOK_GROUP)
            return;
        while (node->left && node->left->token.kind == TOK_GROUP) {
            parse_tree_node* inner = node->left;
            node->left = inner->left;
            if (node->left)
                node->left->parent = node;
            const std::int64_t inner_group = inner->token.operand.group;
            dfa.group_map[static_cast<std::size_t>(inner_group)] =
                dfa.group_map[static_cast<std::size_t>(token.operand.group)];
            if (inner_group < 64)
                dfa.backref_groups &= ~(std::uint64_t{1} << inner_group);
        }
    });
    for (std::size_t i = 0; i < dfa.group_map.size(); ++i)
        if (dfa.group_map[i] != static_cast<std::int64_t>(i))
            return;
    dfa.group_map.clear();
}

bool group_is_referenced(const pattern_automaton& dfa, std::int64_t group)
{
    return group < 64 && ((dfa.backref_groups >> group) & 1);
}

// Replaces a group node by its open and close leaves around the body.
parse_tree_node* lower_group(pattern_automaton& dfa, const pattern_buffer& buffer, parse_tree_pool& pool,
                             parse_tree_node* group)
{
    parse_tree_node* body = group->left;
    const std::int64_t number = group->token.operand.group;
    if (buffer.no_subexpressions && body && !group_is_referenced(dfa, number))
        return body;
    automaton_node open = make_token(TOK_GROUP_OPEN);
    automaton_node close = make_token(TOK_GROUP_CLOSE);
    open.operand.group = close.operand.group = number;
    parse_tree_node* open_leaf = parse_tree_new_node(pool, nullptr, nullptr, open);
    parse_tree_node* close_leaf = parse_tree_new_node(pool, nullptr, nullptr, close);
    open_leaf->token.optional_group = close_leaf->token.optional_group = group->token.optional_group;
    parse_tree_node* tail = body ? parse_tree_new_node(pool, body, close_leaf, make_token(TOK_CONCAT)) : close_leaf;
    return parse_tree_new_node(pool, open_leaf, tail, make_token(TOK_CONCAT));
}

void lower_groups(pattern_automaton& dfa, const pattern_buffer& buffer, parse_tree_pool& pool, parse_tree_node*& root)
{
    auto lower = [&](parse_tree_node* node) {
        while (node && node->token.kind == TOK_GROUP)
            node = lower_group(dfa, buffer, pool, node);
        return node;
    };
    root = lower(root);
    if (root)
        root->parent = nullptr;
    preorder(root, [&](parse_tree_node* node) {
        for (parse_tree_node** child : {&node->left, &node->right}) {
            if (*child && (*child)->token.kind == TOK_GROUP) {
                *child = lower(*child);
                if (*child)
                    (*child)->parent = node;
            }
        }
    });
}

void number_nodes(pattern_automaton& dfa, parse_tree_node* root)
{
    postorder(root, [&](parse_tree_node* node) {
        if (node->token.kind == TOK_CONCAT) {
            node->first = node->left->first;
            node->node_index = node->left->node_index;
            return;
        }
        node_index index = automaton_add_node(dfa, node->token);
        if (index < 0)
            throw pattern_space_exhausted{};
        node->node_index = index;
        node->first = node;
        if (node->token.kind == TOK_ANCHOR)
            dfa.nodes[static_cast<std::size_t>(index)].constraint = node->token.operand.anchor;
    });
}

void link_successors(parse_tree_node* root)
{
    root->next = nullptr;
    preorder(root, [](parse_tree_node* node) {
        switch (node->token.kind) {
        case TOK_STAR:
            if (node->left)
                node->left->next = node;
            break;
        case TOK_CONCAT:
            node->left->next = node->right->first;
            node->right->next = node->next;
            break;
        default:
            if (node->left)
                node->left->next = node->next;
            if (node->right)
                node->right->next = node->next;
            break;
        }
    });
}

node_index index_of(const parse_tree_node* node) { return node ? node->node_index : -1; }

void link_epsilons(pattern_automaton& dfa, parse_tree_node* root)
{
    preorder(root, [&](parse_tree_node* node) {
        const unsigned kind = node->token.kind;
        if (kind == TOK_CONCAT)
            return;
        const std::size_t self = static_cast<std::size_t>(node->node_index);
        const node_index next = node->next ? node->next->first->node_index : -1;
        node_set& dests = dfa.epsilon_dests[self];
        switch (kind) {
        case TOK_STAR:
        case TOK_ALT: {
            dfa.has_plural_match = true;
            node_index left = node->left ? index_of(node->left->first) : next;
            node_index right = node->right ? index_of(node->right->first) : next;
            node_set_insert(dests, left);
            node_set_insert(dests, right);
            break;
        }
        case TOK_ANCHOR:
        case TOK_GROUP_OPEN:
        case TOK_GROUP_CLOSE:
            node_set_insert(dests, next);
            break;
        case TOK_BACKREF:
            dfa.next_of[self] = next;
            node_set_insert(dests, next);
            break;
        case TOK_END:
            break;
        default:
            dfa.next_of[self] = next;
            break;
        }
    });
}

// Gives the nodes reachable without input from an anchor copies that carry
// its constraint, so that the constraint applies to what follows it. A copy
// is known by its original node and its whole constraint, so every such
// pair exists once and loops through copies close on themselves; an anchor
// stands for itself with its own constraint.
void duplicate_constrained_nodes(pattern_automaton& dfa)
{
    struct pending {
        node_index origin;
        node_index copy;
        unsigned constraint;
    };
    const node_index originals = dfa.node_count();
    const std::vector<node_set> original_dests(dfa.epsilon_dests.begin(), dfa.epsilon_dests.end());
    std::map<std::pair<node_index, unsigned>, node_index> copies;
    std::vector<pending> work;
    for (node_index n = 0; n < originals; ++n) {
        const automaton_node& node = dfa.nodes[static_cast<std::size_t>(n)];
        if (!node.constraint || !is_epsilon_kind(node.kind) || original_dests[static_cast<std::size_t>(n)].empty())
            continue;
        copies[{n, node.constraint}] = n;
        work.push_back({n, n, node.constraint});
    }

    auto copy_of = [&](node_index origin, unsigned constraint) {
        auto found = copies.find({origin, constraint});
        if (found != copies.end())
            return found->second;
        node_index copy = automaton_copy_node(dfa, origin, constraint);
        if (copy < 0)
            throw pattern_space_exhausted{};
        copies[{origin, constraint}] = copy;
        work.push_back({origin, copy, constraint});
        return copy;
    };

    while (!work.empty()) {
        const pending item = work.back();
        work.pop_back();
        const std::size_t k = static_cast<std::size_t>(item.copy);
        dfa.next_of[k] = dfa.next_of[static_cast<std::size_t>(item.origin)];
        const node_set& dests = original_dests[static_cast<std::size_t>(item.origin)];
        if (dests.empty())
            continue;
        node_set copied;
        for (node_index d : dests.elements) {
            const unsigned own = dfa.nodes[static_cast<std::size_t>(d)].constraint;
            node_set_insert(copied, copy_of(d, own | item.constraint));
        }
        dfa.epsilon_dests[k] = std::move(copied);
    }
}

void compute_closures(pattern_automaton& dfa)
{
    const std::int64_t count = dfa.node_count();
    std::vector<std::int64_t> seen(static_cast<std::size_t>(count), -1);
    std::vector<node_index> stack;
    std::int64_t total = 0;
    for (node_index n = 0; n < count; ++n) {
        node_set& closure = dfa.closures[static_cast<std::size_t>(n)];
        closure.elements.clear();
        stack.assign(1, n);
        seen[static_cast<std::size_t>(n)] = n;
        while (!stack.empty()) {
            node_index m = stack.back();
            stack.pop_back();
            closure.elements.push_back(m);
            if (++total > PATTERN_MAX_CLOSURE_ENTRIES)
                throw pattern_space_exhausted{};
            if (!is_epsilon_kind(dfa.nodes[static_cast<std::size_t>(m)].kind))
                continue;
            for (node_index d : dfa.epsilon_dests[static_cast<std::size_t>(m)].elements) {
                if (seen[static_cast<std::size_t>(d)] == n)
                    continue;
                seen[static_cast<std::size_t>(d)] = n;
                stack.push_back(d);
            }
        }
        std::sort(closure.elements.begin(), closure.elements.end());
    }
}

void compute_inverse_closures(pattern_automaton& dfa)
{
    dfa.inverse_closures.assign(static_cast<std::size_t>(dfa.node_count()), node_set{});
    for (node_index n = 0; n < dfa.node_count(); ++n)
        for (node_index m : dfa.closures[static_cast<std::size_t>(n)].elements)
            node_set_append(dfa.inverse_closures[static_cast<std::size_t>(m)], n);
}

// For each node, the union of `own` over the nodes it can lead to: through
// its closure, the input a node consumes and the back-references it passes.
std::vector<std::uint64_t> groups_ahead(const pattern_automaton& dfa, std::uint64_t (*own)(const automaton_node& node))
{
    const std::size_t count = static_cast<std::size_t>(dfa.node_count());
    std::vector<std::vector<node_index>> leading_to(count);
    std::vector<std::uint64_t> through(count);
    for (std::size_t m = 0; m < count; ++m) {
        const automaton_node& node = dfa.nodes[m];
        through[m] = own(node);
        if (is_epsilon_kind(node.kind))
            continue;
        if (dfa.next_of[m] >= 0)
            leading_to[static_cast<std::size_t>(dfa.next_of[m])].push_back(static_cast<node_index>(m));
        if (node.kind == TOK_BACKREF && !dfa.epsilon_dests[m].empty())
            leading_to[static_cast<std::size_t>(dfa.epsilon_dests[m][0])].push_back(static_cast<node_index>(m));
    }
    std::vector<std::uint64_t> ahead(count);
    std::vector<node_index> changed;
    for (std::size_t n = 0; n < count; ++n) {
        for (node_index m : dfa.closures[n].elements)
            ahead[n] |= through[static_cast<std::size_t>(m)];
        if (ahead[n])
            changed.push_back(static_cast<node_index>(n));
    }
    while (!changed.empty()) {
        const std::size_t s = static_cast<std::size_t>(changed.back());
        changed.pop_back();
        for (node_index m : leading_to[s]) {
            std::uint64_t& via = through[static_cast<std::size_t>(m)];
            if ((via | ahead[s]) == via)
                continue;
            via |= ahead[s];
            for (node_index n : dfa.inverse_closures[static_cast<std::size_t>(m)].elements) {
                std::uint64_t& reach = ahead[static_cast<std::size_t>(n)];
                if ((reach | via) != reach) {
                    reach |= via;
                    changed.push_back(n);
                }
            }
        }
    }
    return ahead;
}

// Nodes up to which closures are also kept as rows of bits (512 KiB).
constexpr std::int64_t MAX_CLOSURE_BIT_NODES = 2048;

void compute_closure_bits(pattern_automaton& dfa)
{
    const std::int64_t count = dfa.node_count();
    if (count > MAX_CLOSURE_BIT_NODES)
        return;
    dfa.closure_words = static_cast<std::size_t>((count + 63) / 64);
    dfa.closure_bits.assign(static_cast<std::size_t>(count) * dfa.closure_words, 0);
    for (std::size_t n = 0; n < static_cast<std::size_t>(count); ++n)
        for (node_index m : dfa.closures[n].elements)
            dfa.closure_bits[n * dfa.closure_words + static_cast<std::size_t>(m) / 64] |= std::uint64_t{1} << (m % 64);
}

std::uint64_t backref_group_of(const automaton_node& node)
{
    return node.kind == TOK_BACKREF ? automaton_group_bit(node.operand.group) : 0;
}

std::uint64_t close_group_of(const automaton_node& node)
{
    return node.kind == TOK_GROUP_CLOSE ? automaton_group_bit(node.operand.group) : 0;
}

void compute_pass_saves(pattern_automaton& dfa)
{
    const std::size_t groups = dfa.group_count;
    std::vector<bool> optional(groups, false);
    for (const automaton_node& node : dfa.nodes)
        if (node.kind == TOK_GROUP_OPEN && node.optional_group)
            optional[static_cast<std::size_t>(node.operand.group)] = true;
    dfa.group_ends.resize(groups);
    dfa.pass_save_offsets.assign(groups + 1, 0);
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t end = std::max<std::size_t>(static_cast<std::size_t>(dfa.group_ends[g]), g + 1);
        dfa.pass_save_offsets[g + 1] = dfa.pass_save_offsets[g] + (optional[g] ? end - g : 0);
    }
}

}  // namespace

std::uint64_t automaton_group_bit(std::int64_t group)
{
    return group < 63 ? std::uint64_t{1} << group : std::uint64_t{1} << 63;
}

void automaton_analyse(pattern_automaton& dfa, pattern_buffer& buffer, parse_tree_node*& root, parse_tree_pool& pool)
{
    merge_nested_groups(dfa, buffer, root);
    lower_groups(dfa, buffer, pool, root);
    number_nodes(dfa, root);
    compute_pass_saves(dfa);
    link_successors(root);
    link_epsilons(dfa, root);
    dfa.first_node = root->first->node_index;
    duplicate_constrained_nodes(dfa);
    compute_closures(dfa);
    if ((!buffer.no_subexpressions && buffer.re_nsub > 0 && dfa.has_plural_match) || dfa.backref_count > 0)
        compute_inverse_closures(dfa);
    if (dfa.backref_count > 0) {
        dfa.backref_groups_ahead = groups_ahead(dfa, backref_group_of);
        dfa.close_groups_ahead = groups_ahead(dfa, close_group_of);
        compute_closure_bits(dfa);
    }
}

void automaton_simplify_utf8(pattern_automaton& dfa)
{
    bool has_high_byte_or_dot = false;
    bool has_dot = false;
    bool has_backref = false;
    for (const automaton_node& node : dfa.nodes) {
        switch (node.kind) {
        case TOK_BYTE:
            if (node.operand.byte >= 0x80)
                has_high_byte_or_dot = true;
            break;
        case TOK_BYTE_SET:
            for (unsigned b = 0x80; b < 256; ++b)
                if (node.operand.bytes->contains(b))
                    return;
            break;
        case TOK_ANY:
            has_high_byte_or_dot = has_dot = true;
            break;
        case TOK_BACKREF:
            has_backref = true;
            break;
        case TOK_GROUP_OPEN:
        case TOK_GROUP_CLOSE:
        case TOK_ALT:
        case TOK_STAR:
        case TOK_END:
            break;
        case TOK_ANCHOR:
            if (node.operand.anchor != ANCHOR_LINE_START && node.operand.anchor != ANCHOR_LINE_END &&
                node.operand.anchor != ANCHOR_TEXT_START && node.operand.anchor != ANCHOR_TEXT_END)
                return;
            break;
        default:
            return;
        }
    }
    if (has_high_byte_or_dot) {
        for (automaton_node& node : dfa.nodes) {
            if (node.kind == TOK_BYTE && node.operand.byte >= 0x80)
                node.multibyte_partial = 0;
            else if (node.kind == TOK_ANY) {
                node.kind = TOK_ANY_UTF8;
                node.accepts_multibyte = 1;
            }
        }
    }
    dfa.max_char_bytes = 1;
    dfa.is_utf8 = false;
    dfa.has_multibyte_node = has_backref || has_dot;
}

void automaton_build_initial_states(pattern_automaton& dfa)
{
    node_set initial = dfa.closures[static_cast<std::size_t>(dfa.first_node)];
    if (dfa.backref_count > 0) {
        // An empty group lets its back-reference be passed over at once.
        for (std::int64_t i = 0; i < initial.count(); ++i) {
            const automaton_node& node = dfa.nodes[static_cast<std::size_t>(initial[i])];
            if (node.kind != TOK_BACKREF)
                continue;
            bool group_can_close = false;
            for (node_index m : initial.elements) {
                const automaton_node& other = dfa.nodes[static_cast<std::size_t>(m)];
                if (other.kind == TOK_GROUP_CLOSE && other.operand.group == node.operand.group)
                    group_can_close = true;
            }
            if (!group_can_close)
                continue;
            const node_set& dests = dfa.epsilon_dests[static_cast<std::size_t>(initial[i])];
            if (dests.empty() || node_set_contains(initial, dests[0]))
                continue;
            node_set_merge(initial, dfa.closures[static_cast<std::size_t>(dests[0])]);
            i = -1;
        }
    }
    dfa.init_state = state_acquire_with_context(dfa, initial, 0);
    if (dfa.init_state->has_constraint) {
        dfa.init_state_word = state_acquire_with_context(dfa, initial, CTX_WORD);
        dfa.init_state_newline = state_acquire_with_context(dfa, initial, CTX_NEWLINE);
        dfa.init_state_text_start = state_acquire_with_context(dfa, initial, CTX_NEWLINE | CTX_BUFFER_START);
    } else {
        dfa.init_state_word = dfa.init_state_newline = dfa.init_state_text_start = dfa.init_state;
    }
}
