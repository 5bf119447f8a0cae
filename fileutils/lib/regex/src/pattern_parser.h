// Parsing a converted pattern into a parse tree.
#pragma once

#include "parse_tree.h"
#include "pattern_input.h"

#include <cstdint>
#include <vector>

struct pattern_buffer;

struct parse_context {
    pattern_input& input;
    pattern_buffer& buffer;
    pattern_automaton& dfa;
    parse_tree_pool& pool;
    int error = 0;
    // Back-references become copies of their groups' trees, kept here.
    bool relax_backrefs = false;
    std::vector<parse_tree_node*> group_trees;
    // No "(" in the pattern: only the whole match is reported, so runs of
    // repetition operators may be applied as the one they amount to.
    bool without_groups = false;
};

parse_tree_node* pattern_parse_alternatives(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth);
parse_tree_node* pattern_parse_branch(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth);
parse_tree_node* pattern_parse_expression(parse_context& ctx, automaton_node& token, std::uint64_t syntax, int depth);

// Bracket expressions and class escapes.
parse_tree_node* pattern_parse_bracket(parse_context& ctx, automaton_node& token, std::uint64_t syntax);
int pattern_build_class_set(const unsigned char* translation, byte_set& bytes, bracket_set& chars, const char* name,
                            std::uint64_t syntax);
parse_tree_node* pattern_build_class_escape(parse_context& ctx, const char* name, const char* extra, bool negated);
// Fills the word bytes the first time a word operator is used.
void pattern_fill_word_chars(pattern_automaton& dfa);
