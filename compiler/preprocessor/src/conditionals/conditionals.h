// Conditional groups, line directives, line markers and assertions.
#pragma once

#include "preprocessor/cond_record.h"
#include "preprocessor/directives.h"

#include <cstddef>
#include <cstdint>

void open_conditional(cpp_engine* engine, bool skip, unsigned row, ident_node* guard_candidate);
// The error "unterminated #..." for each conditional still open in the buffer.
void report_unterminated_conditionals(cpp_engine* engine, const source_buffer* buffer);

void directive_if(cpp_engine* engine);
void directive_ifdef(cpp_engine* engine);
void directive_ifndef(cpp_engine* engine);
void directive_else(cpp_engine* engine);
void directive_elif(cpp_engine* engine);
void directive_endif(cpp_engine* engine);
void directive_line(cpp_engine* engine);
void directive_linemarker(cpp_engine* engine);
void directive_assert(cpp_engine* engine);
void directive_unassert(cpp_engine* engine);

struct line_number {
    bool ok;
    std::uint32_t value;
    bool wrapped;  // went past 4294967295
};
line_number parse_line_number(const unsigned char* digits, std::size_t length);
unsigned read_linemarker_flag(cpp_engine* engine, unsigned previous);

struct macro_def;
ident_node* read_assertion(cpp_engine* engine, unsigned row, macro_def** answer);
// The answer of the node equal to the given one, or null; previous is the
// answer before it in the chain (null for the first).
macro_def* find_answer_slot(ident_node* node, const macro_def* answer, macro_def** previous);
// For "#pred" or "#pred(answer)" in "#if"; true when reading failed.
bool test_assertion(cpp_engine* engine, int* value);
