// The reporting entry points. Each takes an untranslated message identifier
// (a printf-like format with the message directives) and its arguments, and
// reports through global_diagnostic_engine.
#pragma once

#include <cstdarg>

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/location.h"

class annotated_location;
class diagnostic_event_path;
struct metadata_record;

#define TOV_DIAG_FORMAT(m, a) __attribute__((format(printf, m, a)))

bool diagnostic_emit_at(diagnostic_kind kind, location_t loc, int option, const char *message,
                        ...) TOV_DIAG_FORMAT(4, 5);
bool diagnostic_emit(diagnostic_kind kind, annotated_location *loc, int option,
                     const char *message, ...) TOV_DIAG_FORMAT(4, 5);
bool diagnostic_emit_va(diagnostic_kind kind, location_t loc, int option, const char *message,
                        va_list *args) TOV_DIAG_FORMAT(4, 0);

void inform(location_t loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);
void inform(annotated_location *loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);
void inform_plural(location_t loc, unsigned long count, const char *singular,
                   const char *plural, ...) TOV_DIAG_FORMAT(4, 5);

bool warning_at_input(int option, const char *message, ...) TOV_DIAG_FORMAT(2, 3);
bool warning_at(location_t loc, int option, const char *message, ...) TOV_DIAG_FORMAT(3, 4);
bool warning_at(annotated_location *loc, int option, const char *message, ...)
    TOV_DIAG_FORMAT(3, 4);
bool warning_meta(annotated_location *loc, const metadata_record &metadata, int option,
                  const char *message, ...) TOV_DIAG_FORMAT(4, 5);
bool warning_n(location_t loc, int option, unsigned long count, const char *singular,
               const char *plural, ...) TOV_DIAG_FORMAT(5, 6);
bool warning_n(annotated_location *loc, int option, unsigned long count, const char *singular,
               const char *plural, ...) TOV_DIAG_FORMAT(5, 6);
bool pedwarn(location_t loc, int option, const char *message, ...) TOV_DIAG_FORMAT(3, 4);
bool pedwarn(annotated_location *loc, int option, const char *message, ...)
    TOV_DIAG_FORMAT(3, 4);
bool permerror(location_t loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);
bool permerror(annotated_location *loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);

void error_at_input(const char *message, ...) TOV_DIAG_FORMAT(1, 2);
void error_at(location_t loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);
void error_at(annotated_location *loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);
void error_plural(location_t loc, unsigned long count, const char *singular,
                  const char *plural, ...) TOV_DIAG_FORMAT(4, 5);
void sorry_at_input(const char *message, ...) TOV_DIAG_FORMAT(1, 2);
void sorry_at_location(location_t loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);

[[noreturn]] void fatal_error(location_t loc, const char *message, ...) TOV_DIAG_FORMAT(2, 3);
[[noreturn]] void internal_error(const char *message, ...) TOV_DIAG_FORMAT(1, 2);
[[noreturn]] void internal_error_no_backtrace(const char *message, ...) TOV_DIAG_FORMAT(1, 2);

void debug_print_path(const diagnostic_event_path *path);
