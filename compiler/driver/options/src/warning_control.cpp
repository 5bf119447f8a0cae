// -Werror=, -Wno-error= and the kind of warning options.
#include "options/warning_control.h"

#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "option_checks.h"
#include "options/decoded_option.h"
#include "options/option_errors.h"
#include "options/option_lookup.h"
#include "options/option_pruning.h"
#include "options/option_storage.h"
#include "options/option_table.h"

// Turns a -Werror=name or -Wno-error=name request into a change of one warning's diagnostic kind
// and, for the positive form, switches the warning on as well. apply_werror_option builds the
// option name, looks it up and chooses the kind. control_warning_option then follows an alias,
// tells the engine, checks the argument and dispatches a generated option. A bad name or argument
// is reported at the given location and ends the request. The suggester pointer starts as null,
// and then an unknown name is reported without a hint.
const char* (*option_spelling_suggester)(const char* name) = nullptr;

void control_warning_option(std::size_t option_index, diagnostic_kind kind, const char* argument, bool enable,
                            location_t location, std::uint32_t language_mask, const option_handler_set* handlers,
                            option_values* values, option_values* was_set, diagnostic_engine* engine)
{
    const option_record* row = &option_table[option_index];
    if (row->alias_of != option_count) {
        // Only the joined argument is known here, so an alias that depends on a separate argument
        // or on the negated form must not get this far.
        OPTION_CHECK(!(row->attributes & (OPTA_SEPARATE_ALIAS | OPTA_NEGATIVE_ALIAS)), "control_warning_option");
        if (row->alias_argument)
            argument = row->alias_argument;
        option_index = row->alias_of;
        if (option_index == option_index_ignored || option_index == option_index_removed)
            return;
        // Flags, attributes and the variable kind below must be those of the target, not of the
        // alias.
        row = &option_table[option_index];
    }
    if (engine)
        diagnostic_classify_option(engine, static_cast<int>(option_index), kind, location);
    // The kind is already recorded at this point, so -Wno-error=x downgrades the warning without
    // switching it on or off.
    if (!enable)
        return;
    if (row->variable_kind != VAR_INTEGER && row->variable_kind != VAR_SIZE && row->variable_kind != VAR_ENUM)
        return;
    std::int64_t value = 1;
    bool integer = row->attributes & (OPTA_UNSIGNED_INTEGER | OPTA_WIDE_INTEGER);
    // An empty argument is kept where the row permits it, with integer options then getting 0.
    // Otherwise it becomes null, so that the joined check below reports it as missing.
    if (argument != nullptr && *argument == '\0') {
        if (row->attributes & OPTA_MISSING_OK) {
            if (integer)
                value = 0;
        } else {
            argument = nullptr;
        }
    }
    if ((row->flags & OPTF_JOINED) && argument == nullptr) {
        report_option_error(location, row, row->text, nullptr, ERR_MISSING_ARGUMENT, language_mask);
        return;
    }
    if (integer && argument != nullptr && *argument != '\0') {
        int error = 0;
        value = parse_integer_argument(argument, &error, row->attributes & OPTA_BYTE_SIZE);
        if (error != 0) {
            report_option_error(location, row, row->text, argument, ERR_BAD_INTEGER, language_mask);
            return;
        }
    }
    if (row->variable_kind == VAR_ENUM && argument != nullptr) {
        const option_enum& descriptor = option_enums[row->enum_index];
        std::int64_t found = 0;
        if (lookup_enum_value(descriptor.values, argument, 0, &found, language_mask) < 0) {
            report_option_error(location, row, row->text, argument, ERR_BAD_ENUM, language_mask);
            return;
        }
        value = found;
        // The table's spelling replaces the user's where there is one, so the generated option
        // carries the canonical text.
        const char* canonical = nullptr;
        if (enum_value_to_text(descriptor.values, &canonical, static_cast<int>(found), language_mask))
            argument = canonical;
    }
    decoded_option decoded;
    generate_option(option_index, argument, value, language_mask, &decoded);
    dispatch_option(values, was_set, &decoded, language_mask, kind, location, handlers, false, engine);
}

void apply_werror_option(const char* argument, std::int64_t value, std::uint32_t language_mask,
                         const option_handler_set* handlers, option_values* values, option_values* was_set,
                         location_t location, diagnostic_engine* engine)
{
    // The test is for equality: a mask that holds the driver bit among others still goes on.
    if (language_mask == OPTF_DRIVER)
        return;
    const char* name = option_concat("W", argument, nullptr);
    std::size_t option_index = lookup_option_index(name, language_mask);
    const char* negation = value ? "" : "no-";
    if (option_index == option_index_unknown) {
        const char* hint = option_spelling_suggester ? option_spelling_suggester(name) : nullptr;
        if (hint)
            error_at(location, "%<-W%serror=%s%>: no option %<-%s%>; did you mean %<-%s%>?", negation, argument, name,
                     hint);
        else
            error_at(location, "%<-W%serror=%s%>: no option %<-%s%>", negation, argument, name);
        return;
    }
    const option_record& row = option_table[option_index];
    if (!(row.flags & OPTF_WARNING)) {
        error_at(location, "%<-Werror=%s%>: %<-%s%> is not an option that controls warnings", argument, name);
        return;
    }
    diagnostic_kind kind = value ? DIAG_ERROR : DIAG_WARNING;
    // For -Werror=format=2 the name is "Wformat=2" and this points at its "2". It shares storage
    // with name, which must stay alive through the call.
    const char* joined_argument = (row.flags & OPTF_JOINED) ? name + row.text_length : nullptr;
    control_warning_option(option_index, kind, joined_argument, value != 0, location, language_mask, handlers, values,
                           was_set, engine);
}
