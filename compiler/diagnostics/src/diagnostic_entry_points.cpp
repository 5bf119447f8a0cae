// The reporting functions the rest of the system calls.

#include "diagnostics/diagnostic.h"

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/localization.h"

namespace {

// Passed for kinds where the option is not copied into the item, which then keeps option 0 and is
// not filtered by diagnostic_check_enabled.
constexpr int NO_OPTION = -1;

// Builds the item on the stack, reports it and returns whether it was emitted. The location,
// metadata and arguments are only borrowed, so they need to live just for the length of the call.
bool dispatch(annotated_location* where, const metadata_record* metadata, int option, const char* message_id,
              va_list* args, diagnostic_kind kind)
{
    diagnostic_engine* engine = global_diagnostic_engine;
    diagnostic_item item{};
    // A permerror is turned into a warning or an error right here, and the permissive option
    // replaces whatever option was passed.
    if (kind == DIAG_PERMERROR) {
        diagnostic_set_info(&item, message_id, args, where,
                            engine->permerrors_are_warnings ? DIAG_WARNING : DIAG_ERROR);
        item.option_index = engine->permissive_option;
    } else {
        diagnostic_set_info(&item, message_id, args, where, kind);
        // Other kinds keep the 0 that diagnostic_set_info stored, even if the caller passed an
        // option.
        if (kind == DIAG_WARNING || kind == DIAG_PEDWARN)
            item.option_index = option;
    }
    // Has to follow diagnostic_set_info, which clears this field.
    item.metadata = metadata;
    const bool emitted = diagnostic_report(engine, &item);
    // Frees the list that diagnostic_check_enabled may have filled; the item has no other owner.
    item.inlining.locations.release();
    return emitted;
}

// The count only selects the wording, so a message that shows the number must also receive it as
// an argument. The chosen form is already translated and therefore goes to
// diagnostic_set_info_translated, which does not translate again.
bool dispatch_plural(annotated_location* where, const metadata_record* metadata, int option, unsigned long count,
                     const char* singular, const char* plural, va_list* args, diagnostic_kind kind)
{
    diagnostic_item item{};
    diagnostic_set_info_translated(&item, diagnostic_translate_plural(singular, plural, count), args, where, kind);
    // Callers here pass only notes, warnings and errors, so pedwarn and permerror need no case.
    if (kind == DIAG_WARNING)
        item.option_index = option;
    item.metadata = metadata;
    const bool emitted = diagnostic_report(global_diagnostic_engine, &item);
    item.inlining.locations.release();
    return emitted;
}

// Wraps a plain location for dispatch. The wrapper lives on this stack frame, so it is gone once
// the report returns.
bool dispatch_at(location_t loc, int option, const char* message_id, va_list* args, diagnostic_kind kind)
{
    annotated_location where(global_line_maps, loc);
    return dispatch(&where, nullptr, option, message_id, args, kind);
}

// Stops on a null location before any item is built. The name of the calling function is passed
// along because file and line would be the same for all callers.
annotated_location* require(annotated_location* loc, const char* function)
{
    if (!loc)
        internal_check_failed(__FILE__, __LINE__, function);
    return loc;
}

}  // namespace

// A macro, because va_start must run in the variadic function itself. It declares variables and
// returns, so it has to be the last statement of a body; the result is stored first so that va_end
// runs before the return. The argument named last must be the final named parameter.
#define WITH_ARGS(last, call)                                                                                          \
    va_list args;                                                                                                      \
    va_start(args, last);                                                                                              \
    auto result = call;                                                                                                \
    va_end(args);                                                                                                      \
    return result

// Same as WITH_ARGS without a result. It does not return, so code after the enclosing block still
// runs.
#define WITH_ARGS_VOID(last, call)                                                                                     \
    va_list args;                                                                                                      \
    va_start(args, last);                                                                                              \
    call;                                                                                                              \
    va_end(args)

// The option matters only for DIAG_WARNING and DIAG_PEDWARN; dispatch ignores it for other kinds.
bool diagnostic_emit_at(diagnostic_kind kind, location_t loc, int option, const char* message, ...)
{
    // Declared first and so destroyed last: the group closes only after the report and va_end are
    // done. The functions below depend on the same order.
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch_at(loc, option, message, &args, kind));
}

bool diagnostic_emit(diagnostic_kind kind, annotated_location* loc, int option, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch(require(loc, "diagnostic_emit"), nullptr, option, message, &args, kind));
}

// Opens no group, and the caller keeps ownership of the argument list and must end it.
bool diagnostic_emit_va(diagnostic_kind kind, location_t loc, int option, const char* message, va_list* args)
{
    return dispatch_at(loc, option, message, args, kind);
}

// Inside a caller's group the scope here merely nests, so the note stays with the diagnostic it
// explains.
void inform(location_t loc, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS_VOID(message, dispatch_at(loc, NO_OPTION, message, &args, DIAG_NOTE));
}

void inform(annotated_location* loc, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS_VOID(message, dispatch(require(loc, "inform"), nullptr, NO_OPTION, message, &args, DIAG_NOTE));
}

// Both forms are given the same arguments, so their directives must match in number and type.
void inform_plural(location_t loc, unsigned long count, const char* singular, const char* plural, ...)
{
    diagnostic_group_scope group;
    annotated_location where(global_line_maps, loc);
    WITH_ARGS_VOID(plural, dispatch_plural(&where, nullptr, NO_OPTION, count, singular, plural, &args, DIAG_NOTE));
}

// The location is read at the time of the call, so the result depends on how far the input has
// advanced.
bool warning_at_input(int option, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch_at(current_input_location, option, message, &args, DIAG_WARNING));
}

// Returns false when the warning was filtered out. Callers should test this before adding notes,
// which would otherwise appear alone.
bool warning_at(location_t loc, int option, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch_at(loc, option, message, &args, DIAG_WARNING));
}

bool warning_at(annotated_location* loc, int option, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch(require(loc, "warning_at"), nullptr, option, message, &args, DIAG_WARNING));
}

// The metadata is passed on by address and not copied, so a temporary that lasts for the call is
// enough.
bool warning_meta(annotated_location* loc, const metadata_record& metadata, int option, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch(require(loc, "warning_meta"), &metadata, option, message, &args, DIAG_WARNING));
}

// Arguments start after the plural form, and both forms must accept the same ones.
bool warning_n(location_t loc, int option, unsigned long count, const char* singular, const char* plural, ...)
{
    diagnostic_group_scope group;
    annotated_location where(global_line_maps, loc);
    WITH_ARGS(plural, dispatch_plural(&where, nullptr, option, count, singular, plural, &args, DIAG_WARNING));
}

bool warning_n(annotated_location* loc, int option, unsigned long count, const char* singular, const char* plural, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(plural, dispatch_plural(require(loc, "warning_n"), nullptr, option, count, singular, plural, &args,
                                      DIAG_WARNING));
}

// The kind reaches diagnostic_report unchanged and keeps the caller's option, unlike permerror,
// where dispatch replaces both.
bool pedwarn(location_t loc, int option, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch_at(loc, option, message, &args, DIAG_PEDWARN));
}

bool pedwarn(annotated_location* loc, int option, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch(require(loc, "pedwarn"), nullptr, option, message, &args, DIAG_PEDWARN));
}

// Takes no option, since dispatch supplies the permissive one. The engine's
// permerrors_are_warnings setting decides between warning and error.
bool permerror(location_t loc, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch_at(loc, NO_OPTION, message, &args, DIAG_PERMERROR));
}

bool permerror(annotated_location* loc, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS(message, dispatch(require(loc, "permerror"), nullptr, NO_OPTION, message, &args, DIAG_PERMERROR));
}

void error_at_input(const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS_VOID(message, dispatch_at(current_input_location, NO_OPTION, message, &args, DIAG_ERROR));
}

// Errors carry option 0, so neither the history nor the option table can silence them.
void error_at(location_t loc, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS_VOID(message, dispatch_at(loc, NO_OPTION, message, &args, DIAG_ERROR));
}

void error_at(annotated_location* loc, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS_VOID(message, dispatch(require(loc, "error_at"), nullptr, NO_OPTION, message, &args, DIAG_ERROR));
}

void error_plural(location_t loc, unsigned long count, const char* singular, const char* plural, ...)
{
    diagnostic_group_scope group;
    annotated_location where(global_line_maps, loc);
    WITH_ARGS_VOID(plural, dispatch_plural(&where, nullptr, NO_OPTION, count, singular, plural, &args, DIAG_ERROR));
}

// For valid input that is not supported; any_errors_reported treats this kind like an error.
void sorry_at_input(const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS_VOID(message, dispatch_at(current_input_location, NO_OPTION, message, &args, DIAG_SORRY));
}

void sorry_at_location(location_t loc, const char* message, ...)
{
    diagnostic_group_scope group;
    WITH_ARGS_VOID(message, dispatch_at(loc, NO_OPTION, message, &args, DIAG_SORRY));
}

// Not meant to return. The inner block closes the group first; if the report does come back, the
// check below fails, so the caller does not carry on after a fatal error.
void fatal_error(location_t loc, const char* message, ...)
{
    {
        diagnostic_group_scope group;
        WITH_ARGS_VOID(message, dispatch_at(loc, NO_OPTION, message, &args, DIAG_FATAL));
    }
    internal_check_failed(__FILE__, __LINE__, "fatal_error");
}

// Reports at the current input position and, like fatal_error, ends in a failed check should the
// report return.
void internal_error(const char* message, ...)
{
    {
        diagnostic_group_scope group;
        WITH_ARGS_VOID(message, dispatch_at(current_input_location, NO_OPTION, message, &args, DIAG_ICE));
    }
    internal_check_failed(__FILE__, __LINE__, "internal_error");
}

// Differs from internal_error only in the kind passed on.
void internal_error_no_backtrace(const char* message, ...)
{
    {
        diagnostic_group_scope group;
        WITH_ARGS_VOID(message, dispatch_at(current_input_location, NO_OPTION, message, &args, DIAG_ICE_NOBT));
    }
    internal_check_failed(__FILE__, __LINE__, "internal_error_no_backtrace");
}

// Attaches the path to an otherwise empty location and reports it as a note.
void debug_print_path(const diagnostic_event_path* path)
{
    diagnostic_group_scope group;
    annotated_location where(global_line_maps, 0);
    where.path = path;
    // The null argument list is acceptable only because this text contains no directives.
    dispatch(&where, nullptr, NO_OPTION, "debug path", nullptr, DIAG_NOTE);
}
