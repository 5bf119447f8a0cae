// "#assert", "#unassert" and the predicate test of "#if". The answers of a
// predicate hang on the node "#pred" as a chain of answer records.

#include "conditionals/conditionals.h"
#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/macro_def.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_spelling.h"
#include "support/alloc_or_exit.h"
#include "preprocessor/macros.h"

#include <cstdlib>
#include <cstring>

namespace {

// In an answer record the parameter field links to the next answer.
macro_def* next_answer(const macro_def* answer) { return reinterpret_cast<macro_def*>(answer->params); }
void set_next_answer(macro_def* answer, macro_def* next) { answer->params = reinterpret_cast<ident_node**>(next); }

// The record under construction at the free end of the aligned pool, with
// room for one more token.
macro_def* room_for_token(cpp_engine* engine, std::uint32_t count)
{
    // Extending the pool may move the record, so a caller must go on with the returned pointer and
    // forget the old one. With count tokens stored, the size asked for covers count + 1.
    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t needed = macro_record_size(count + 1);
    if (pool_buffer_room(in->aligned_pool) < needed)
        cpp_extend_pool_buffer(engine, &in->aligned_pool, sizeof(pp_token));
    return reinterpret_cast<macro_def*>(in->aligned_pool->cur);
}

// The tokens up to ")" as an uncommitted answer record, or null.
macro_def* read_answer(cpp_engine* engine)
{
    // The record lies at the free end of the pool and is not reserved, so later use of the pool
    // may overwrite it. directive_assert commits it; the other callers only compare against it.
    cpp_engine_internals* in = cpp_internals(engine);
    if (pool_buffer_room(in->aligned_pool) < macro_record_size(0))
        cpp_extend_pool_buffer(engine, &in->aligned_pool, macro_record_size(0));
    macro_def* answer = new_macro_record(engine, MACRO_ASSERTION, in->aligned_pool->cur);
    std::uint32_t count = 0;
    for (;;) {
        const pp_token* token = cpp_next_non_padding_token(engine);
        if (token->kind == CPP_CLOSE_PAREN)
            break;
        if (token->kind == CPP_EOF) {
            cpp_report(engine, CPP_LEVEL_ERROR, "missing ')' to complete answer");
            return nullptr;
        }
        answer = room_for_token(engine, count);
        macro_tokens(answer)[count++] = *token;
    }
    if (count == 0) {
        cpp_report(engine, CPP_LEVEL_ERROR, "predicate's answer is empty");
        return nullptr;
    }
    // Space after the "(" is not part of the answer, so "( x)" and "(x)" are meant to match.
    macro_tokens(answer)[0].flags &= ~TF_PREV_WHITE;
    answer->count = count;
    return answer;
}

ident_node* predicate_node(cpp_engine* engine, const ident_node* predicate)
{
    // An identifier cannot contain "#", so the node "#cpu" never collides with a macro named cpu.
    // For cpu the length is 3 and 4 characters are looked up.
    const std::size_t length = predicate->entry.length;
    auto* name = static_cast<unsigned char*>(malloc_or_exit(length + 1));
    name[0] = '#';
    std::memcpy(name + 1, predicate->entry.text, length);
    ident_node* node = cpp_lookup(engine, name, length + 1);
    std::free(name);
    return node;
}

bool answers_equal(const macro_def* a, const macro_def* b)
{
    // Comparing the counts first keeps the loop within both token arrays.
    if (a->count != b->count)
        return false;
    for (std::uint32_t i = 0; i < a->count; ++i)
        if (!cpp_tokens_equal(&macro_tokens(a)[i], &macro_tokens(b)[i]))
            return false;
    return true;
}

}  // namespace

ident_node* read_assertion(cpp_engine* engine, unsigned row, macro_def** answer)
{
    cpp_engine_internals* in = cpp_internals(engine);
    *answer = nullptr;
    // Predicate and answer are read without macro expansion. The matching decrement is at the
    // single exit below, so no path may return early in between.
    ++in->state.no_expansion;
    ident_node* result = nullptr;
    const pp_token* predicate = cpp_next_non_padding_token(engine);
    if (predicate->kind == CPP_EOF) {
        cpp_report(engine, CPP_LEVEL_ERROR, "assertion without predicate");
    } else if (predicate->kind != CPP_NAME) {
        cpp_report_at(engine, CPP_LEVEL_ERROR, predicate->location, "predicate must be an identifier");
    } else {
        ident_node* name = predicate->value.ident.node;
        const location_t where = predicate->location;
        const pp_token* next = cpp_next_non_padding_token(engine);
        bool ok = true;
        // The answer may be left out in two cases. In "#if" the token just read belongs to the
        // rest of the expression and is put back; in "#unassert" the line must end here. Otherwise
        // "(" is required.
        if (next->kind == CPP_OPEN_PAREN) {
            *answer = read_answer(engine);
            ok = *answer != nullptr;
        } else if (row == ROW_IF) {
            _cpp_backup_tokens(engine, 1);
        } else if (!(row == ROW_UNASSERT && next->kind == CPP_EOF)) {
            cpp_report_at(engine, CPP_LEVEL_ERROR, where, "missing '(' after predicate");
            ok = false;
        }
        if (ok)
            result = predicate_node(engine, name);
    }
    --in->state.no_expansion;
    return result;
}

macro_def* find_answer_slot(ident_node* node, const macro_def* answer, macro_def** previous)
{
    *previous = nullptr;
    // On a match, previous is the record before it, or null when the match heads the chain.
    // Without a match it ends up at the last record.
    macro_def* record = node->value.macro;
    while (record != nullptr && !answers_equal(record, answer)) {
        *previous = record;
        record = next_answer(record);
    }
    return record;
}

void directive_assert(cpp_engine* engine)
{
    macro_def* answer = nullptr;
    ident_node* node = read_assertion(engine, ROW_ASSERT, &answer);
    if (node == nullptr)
        return;
    macro_def* previous = nullptr;
    // The duplicate test comes before the commit, so asserting the same answer again takes no pool
    // memory. The + 1 in the message skips the "#" of the node's name.
    if (find_answer_slot(node, answer, &previous) != nullptr) {
        cpp_report(engine, CPP_LEVEL_WARNING, "\"%s\" re-asserted", node_name(node) + 1);
        return;
    }
    // Only a committed record may be linked into the chain, since the pool could otherwise hand
    // out its memory again. New answers go to the front.
    answer = reinterpret_cast<macro_def*>(cpp_commit_pool_buffer(engine, macro_record_size(answer->count)));
    set_next_answer(answer, node->value.macro);
    node->value.macro = answer;
    check_eol(engine, false);
}

void directive_unassert(cpp_engine* engine)
{
    macro_def* answer = nullptr;
    ident_node* node = read_assertion(engine, ROW_UNASSERT, &answer);
    if (node == nullptr)
        return;
    // Without an answer the whole predicate is dropped. read_assertion has already met the end of
    // the line in this case, so no check_eol is needed.
    if (answer == nullptr) {
        free_macro_definition(node);
        return;
    }
    macro_def* previous = nullptr;
    // Removing an answer that was never asserted is silently accepted. A found record is only
    // unlinked, because its memory belongs to the pool.
    if (macro_def* found = find_answer_slot(node, answer, &previous)) {
        if (previous != nullptr)
            set_next_answer(previous, next_answer(found));
        else
            node->value.macro = next_answer(found);
    }
    check_eol(engine, false);
}

bool test_assertion(cpp_engine* engine, int* value)
{
    // Returns true on a syntax error, and value is written only when it returns false. After
    // "#assert cpu(x)", both "#cpu" and "#cpu(x)" give 1 and "#cpu(y)" gives 0.
    macro_def* answer = nullptr;
    ident_node* node = read_assertion(engine, ROW_IF, &answer);
    if (node == nullptr) {
        // The end of the line is put back for the expression reader to find.
        if (last_token_was_eof(engine))
            _cpp_backup_tokens(engine, 1);
        return true;
    }
    macro_def* previous = nullptr;
    *value = node->value.macro != nullptr && (answer == nullptr || find_answer_slot(node, answer, &previous));
    return false;
}
