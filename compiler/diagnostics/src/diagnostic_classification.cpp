// Re-classification of option-controlled diagnostics from the command line
// and from source locations, and the decision whether one is reported.

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/line_map.h"
#include "support/alloc_or_exit.h"

namespace {

// Grows the array by one entry per call and appends. Nothing in the history is removed or
// reordered while the engine runs, because a DIAG_POP entry keeps an index into it in its option
// field.
void append_history(diagnostic_engine* engine, location_t location, int option, diagnostic_kind kind)
{
    engine->classification_history = static_cast<classification_entry*>(realloc_or_exit(
        engine->classification_history, size_t(engine->history_length + 1) * sizeof(classification_entry)));
    engine->classification_history[engine->history_length++] = {location, option, kind};
}

bool option_enabled(const diagnostic_engine* engine, int option)
{
    // An engine without the hook treats every option as enabled.
    if (!engine->option_enabled_hook)
        return true;
    return engine->option_enabled_hook(option, engine->language_mask, engine->option_state) != 0;
}

// A hook, when set, replaces the default completely. The default pushes the item's first location
// only and sets the system-header flag without ever clearing it, so the item must arrive
// zero-initialised. The pushed storage belongs to the item's creator, which releases it after the
// report.
void collect_inlining_locations(diagnostic_engine* engine, diagnostic_item* item)
{
    if (engine->set_locations_hook) {
        engine->set_locations_hook(engine, item);
        return;
    }
    const location_t location = item->location->location_at(0);
    item->inlining.locations.push(location);
    if (linemap_in_system_header(global_line_maps, location))
        item->inlining.all_in_system_headers = true;
}

// Whether an entry of the history decides the option at the location; an
// entry of kind DIAG_UNSPECIFIED decides for the command-line setting.
bool kind_from_history(const diagnostic_engine* engine, int option, location_t location, diagnostic_kind* kind)
{
    const classification_entry* history = engine->classification_history;
    // Newest entries are looked at first, so the latest change before the location wins.
    for (int i = engine->history_length - 1; i >= 0; i--) {
        const classification_entry& entry = history[i];
        // An entry placed after the location has no effect on it.
        if (linemap_compare_locations(global_line_maps, entry.location, location) < 0)
            continue;
        // A pop skips what was recorded since its push. With one entry before the push and one
        // after it, the pop sits at index 2 and holds 1, so the scan continues at index 0.
        if (entry.kind == DIAG_POP) {
            i = entry.option;  // the loop's decrement lands just before the saved index
            continue;
        }
        // An entry with option 0 applies to every option.
        if (entry.option != 0 && entry.option != option)
            continue;
        *kind = entry.kind;
        return true;
    }
    return false;
}

}  // namespace

// Location 0 means the command line and overwrites the table; any other location adds a history
// entry. Returns the earlier setting, or DIAG_UNSPECIFIED with nothing changed when the index or
// kind is out of range.
diagnostic_kind diagnostic_classify_option(diagnostic_engine* engine, int option_index, diagnostic_kind new_kind,
                                           location_t location)
{
    if (option_index < 0 || option_index >= engine->option_count || new_kind >= DIAG_LAST_KIND)
        return DIAG_UNSPECIFIED;

    diagnostic_kind& command_line = engine->option_kinds[option_index];
    if (location == 0) {
        const diagnostic_kind old = command_line;
        command_line = new_kind;
        return old;
    }

    // Fixes the command-line kind before the first change from source, so code located ahead of
    // that change still has a definite kind to fall back on.
    if (command_line == DIAG_UNSPECIFIED) {
        command_line = !option_enabled(engine, option_index) ? DIAG_IGNORED
                       : engine->warnings_are_errors         ? DIAG_ERROR
                                                             : DIAG_WARNING;
    }
    diagnostic_kind previous = command_line;
    for (int i = engine->history_length - 1; i >= 0; i--) {
        if (engine->classification_history[i].option == option_index) {
            previous = engine->classification_history[i].kind;
            break;
        }
    }
    append_history(engine, location, option_index, new_kind);
    return previous;
}

// Saves only the current history length; entries added later are what the matching pop skips.
void diagnostic_push_classification(diagnostic_engine* engine, location_t)
{
    engine->push_stack =
        static_cast<int*>(realloc_or_exit(engine->push_stack, size_t(engine->push_depth + 1) * sizeof(int)));
    engine->push_stack[engine->push_depth++] = engine->history_length;
}

// A pop without a push saves 0, which takes later locations back to the command-line settings. The
// skipped entries stay, since locations between push and pop still need them.
void diagnostic_pop_classification(diagnostic_engine* engine, location_t location)
{
    int saved = 0;
    if (engine->push_depth > 0)
        saved = engine->push_stack[--engine->push_depth];
    append_history(engine, location, saved, DIAG_POP);
}

// Settles the item in a fixed order: option hook, system headers, history, command-line table. It
// may rewrite the item's kind, so callers must read the kind afterwards.
bool diagnostic_check_enabled(diagnostic_engine* engine, diagnostic_item* item)
{
    collect_inlining_locations(engine, item);
    const int option = item->option_index;
    // Items without an option, and permissive ones, keep their kind and bypass every filter below.
    if (option == 0 || option == engine->permissive_option)
        return true;
    if (!option_enabled(engine, option))
        return false;

    if (item->inlining.all_in_system_headers && !engine->warn_in_system_headers) {
        item->kind = DIAG_IGNORED;
        return false;
    }

    if (engine->history_length > 0) {
        // The first location with a deciding entry settles the matter; DIAG_UNSPECIFIED ends the
        // search and leaves it to the table.
        for (location_t location : item->inlining.locations) {
            diagnostic_kind kind;
            if (!kind_from_history(engine, option, location, &kind))
                continue;
            if (kind == DIAG_UNSPECIFIED)
                break;
            item->kind = kind;
            return kind != DIAG_IGNORED;
        }
    }

    // The option index has not been range-checked so far, and a negative one can get here.
    const bool in_table = option > 0 && option < engine->option_count;
    if (in_table && engine->option_kinds[option] != DIAG_UNSPECIFIED)
        item->kind = engine->option_kinds[option];
    return item->kind != DIAG_IGNORED;
}
