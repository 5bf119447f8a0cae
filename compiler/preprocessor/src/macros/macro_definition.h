// Creating, comparing, completing and removing macro definitions.
#pragma once

#include "preprocessor/engine.h"
#include "preprocessor/macro_def.h"

// The source name of the macro layer's internal checks.
inline constexpr const char MACRO_CHECK_SOURCE[] = "quenmar/macro";
#define MACRO_CHECK(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            internal_check_failed(MACRO_CHECK_SOURCE, __LINE__, __func__);                                             \
    } while (0)

// Parses the rest of the directive line as node's definition and installs
// it; on failure node keeps its old definition.
bool _cpp_parse_macro_definition(cpp_engine* engine, ident_node* node);
// Fills the leading fields of a record placed by the caller.
macro_def* new_macro_record(cpp_engine* engine, macro_kind kind, void* storage);
// Makes node parameter index (from 0) of the definition being parsed and
// records its spelling node; false for a duplicate.
bool save_macro_parameter(cpp_engine* engine, unsigned index, ident_node* node, ident_node* spelling);
// Gives the first n saved parameter nodes back their type and value.
void restore_macro_parameters(cpp_engine* engine, unsigned n);
// The parameter spelling nodes saved so far (the area that becomes params).
ident_node** saved_macro_parameters(cpp_engine* engine);
bool macro_definitions_differ(const macro_def* old_macro, const macro_def* new_macro);
// Installs the record under node, with the redefinition warnings.
void install_macro_definition(cpp_engine* engine, ident_node* node, macro_def* macro);
void free_macro_definition(ident_node* node);
bool _cpp_notify_macro_use(cpp_engine* engine, ident_node* node, location_t location);
macro_def* materialize_macro(cpp_engine* engine, ident_node* node, location_t location);
// The unused-macro check, shaped for cpp_forall_identifiers; returns 1.
int warn_if_macro_unused(cpp_engine* engine, ident_node* node, void* data);
