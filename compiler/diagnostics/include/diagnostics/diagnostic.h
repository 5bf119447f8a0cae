// The reporting entry points. Each takes an untranslated message identifier
// (a printf-like format with the message directives) and its arguments, and
// reports through global_diagnostic_engine.
#pragma once

#include <cstdarg>

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/location.h"

// Callers pick a function by severity and by how they give the place: a plain location_t, or an
// annotated_location that carries ranges and fix-its. Arguments after the message must match its
// directives in order and type. Warnings, pedwarns and permerrors return a bool, while notes and
// errors return nothing.
class annotated_location;
class diagnostic_event_path;
struct metadata_record;

bool diagnostic_emit_at(diagnostic_kind kind, location_t loc, int option, const char* message, ...);
bool diagnostic_emit(diagnostic_kind kind, annotated_location* loc, int option, const char* message, ...);
// The list is passed by pointer, so arguments consumed here are also consumed for the caller.
bool diagnostic_emit_va(diagnostic_kind kind, location_t loc, int option, const char* message, va_list* args);

void inform(location_t loc, const char* message, ...);
void inform(annotated_location* loc, const char* message, ...);
void inform_plural(location_t loc, unsigned long count, const char* singular, const char* plural, ...);

bool warning_at_input(int option, const char* message, ...);
bool warning_at(location_t loc, int option, const char* message, ...);
bool warning_at(annotated_location* loc, int option, const char* message, ...);
bool warning_meta(annotated_location* loc, const metadata_record& metadata, int option, const char* message, ...);
// The count only selects the wording; the variable arguments start after plural. A message that
// prints the number needs it again, as in 3, "%d file", "%d files", 3. Both wordings must accept
// the same arguments.
bool warning_n(location_t loc, int option, unsigned long count, const char* singular, const char* plural, ...);
bool warning_n(annotated_location* loc, int option, unsigned long count, const char* singular, const char* plural, ...);
bool pedwarn(location_t loc, int option, const char* message, ...);
bool pedwarn(annotated_location* loc, int option, const char* message, ...);
bool permerror(location_t loc, const char* message, ...);
bool permerror(annotated_location* loc, const char* message, ...);

void error_at_input(const char* message, ...);
void error_at(location_t loc, const char* message, ...);
void error_at(annotated_location* loc, const char* message, ...);
void error_plural(location_t loc, unsigned long count, const char* singular, const char* plural, ...);
void sorry_at_input(const char* message, ...);
void sorry_at_location(location_t loc, const char* message, ...);

// Compilers drop code after a call to these, so an implementation must end the program on every
// path.
[[noreturn]] void fatal_error(location_t loc, const char* message, ...);
[[noreturn]] void internal_error(const char* message, ...);
[[noreturn]] void internal_error_no_backtrace(const char* message, ...);

void debug_print_path(const diagnostic_event_path* path);
