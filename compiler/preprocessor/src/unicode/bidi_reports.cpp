/*
 * Turns bidirectional control characters into warnings, according to the bits of the bidi_level
 * option. bidi_report_char judges each character against the stack of open contexts and then
 * passes it to on_char. bidi_close_context is for the point where contexts must end: it warns
 * about those still open and then empties the stack.
 */
#include "unicode/bidi_stack.h"

#include "diagnostics/annotated_location.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/range_labeler.h"

#include <vector>

void bidi_report_char(cpp_engine* engine, bidi_kind kind, bool escaped, location_t location)
{
    const unsigned level = engine->options.bidi_level;
    if (kind == BIDI_NONE || !(level & (BIDI_WARN_UNPAIRED | BIDI_WARN_ANY)))
        return;

    annotated_location where(engine->line_maps, location);
    where.escape_source = true;
    // The proper closer gets no warning of its own, except when one side was escaped and the other
    // was not. That check needs exactly these two bits, so it is off when BIDI_WARN_ANY is set.
    if (kind == bidi_expected_closer()) {
        const bidi_context& top = bidi_open_context(bidi_open_count() - 1);
        const bool top_escaped = top.flags & BIDI_OPENED_BY_ESCAPE;
        if (level == (BIDI_WARN_UNPAIRED | BIDI_WARN_ESCAPED) && top_escaped != escaped) {
            where.add_secondary_range(top.location, DISPLAY_RANGE_ONLY);
            cpp_report_warning_at(engine, CPP_WARN_BIDIRECTIONAL, &where,
                                  "UTF-8 vs UCN mismatch when closing a context by \"%s\"", to_str(kind));
        }
    } else if ((level & BIDI_WARN_ANY) && (!escaped || (level & BIDI_WARN_ESCAPED))) {
        // Not the expected closer, so there is no matching context on top for it to end.
        if (kind == BIDI_PDF || kind == BIDI_PDI)
            cpp_report_warning_at(engine, CPP_WARN_BIDIRECTIONAL, &where, "\"%s\" is closing an unopened context",
                                  to_str(kind));
        else
            cpp_report_warning_at(engine, CPP_WARN_BIDIRECTIONAL, &where, "found problematic Unicode character \"%s\"",
                                  to_str(kind));
    }
    // Comes last, because the checks above need the stack as it was before this character.
    on_char(kind, escaped, location);
}

void bidi_close_context(cpp_engine* engine, const unsigned char* position)
{
    const std::size_t open = bidi_open_count();
    const unsigned level = engine->options.bidi_level;
    if (open && (level & BIDI_WARN_UNPAIRED)) {
        const bidi_context& top = bidi_open_context(open - 1);
        // The innermost context alone decides whether to warn, but the warning then marks all the
        // open ones.
        if (!(top.flags & BIDI_OPENED_BY_ESCAPE) || (level & BIDI_WARN_ESCAPED)) {
            const source_buffer* buffer = cpp_internals(engine)->buffer;
            const location_t location =
                current_line_column_location(engine, static_cast<unsigned>(position - buffer->line_base));
            const fixed_text_labeler end_label("end of bidirectional context");
            std::vector<fixed_text_labeler> kind_labels;
            // The location keeps pointers to the labels, so the vector must not reallocate while
            // it grows.
            kind_labels.reserve(open);
            annotated_location where(engine->line_maps, location, &end_label);
            where.escape_source = true;
            for (std::size_t i = 0; i < open; ++i) {
                const bidi_context& context = bidi_open_context(i);
                kind_labels.emplace_back(to_str(static_cast<bidi_kind>(context.kind)));
                where.add_secondary_range(context.location, DISPLAY_RANGE_ONLY, &kind_labels.back());
            }
            cpp_report_warning_at(engine, CPP_WARN_BIDIRECTIONAL, &where,
                                  open == 1 ? "unpaired UTF-8 bidirectional control character detected"
                                            : "unpaired UTF-8 bidirectional control characters detected");
        }
    }
    // Done whether or not a warning was given, so no context carries over into the text that
    // follows.
    bidi_forget_contexts();
}
