// Colour changes inside a source excerpt: one state at a time, a stop
// sequence whenever a coloured state is left.
#include "diagnostics/color.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "excerpt_layout.h"

// Switches the colours of a source excerpt so that one is active at a time. The constructor
// fetches the fixed sequences once, and begin_state stops the old colour, records the new state
// and starts its colour. finish must follow the last coloured text, or its colour runs on.
excerpt_colorizer::excerpt_colorizer(diagnostic_engine* engine, diagnostic_kind kind)
    : engine_(engine), kind_(kind), state_(COLOR_STATE_NORMAL)
{
    const bool on = engine->printer->show_color;
    range1_ = color_start(on, "range1");
    range2_ = color_start(on, "range2");
    fixit_insert_ = color_start(on, "fixit-insert");
    fixit_delete_ = color_start(on, "fixit-delete");
    stop_ = color_end_sequence(on);
}

// For DIAG_PATH each range uses state 0, the colour of the diagnostic kind.
void excerpt_colorizer::set_range(int range_index) { begin_state(kind_ == DIAG_PATH ? 0 : range_index); }

void excerpt_colorizer::finish()
{
    if (state_ != COLOR_STATE_NORMAL)
        pp_put_string(engine_->printer, stop_);
    state_ = COLOR_STATE_NORMAL;
}

void excerpt_colorizer::begin_state(int state)
{
    // Repeating the current state writes nothing, so it can be set before each character.
    if (state == state_)
        return;
    pp_context* printer = engine_->printer;
    if (state_ != COLOR_STATE_NORMAL)
        pp_put_string(printer, stop_);
    state_ = state;
    switch (state) {
    case COLOR_STATE_NORMAL:
        return;
    case COLOR_STATE_FIXIT_INSERT:
        pp_put_string(printer, fixit_insert_);
        return;
    case COLOR_STATE_FIXIT_DELETE:
        pp_put_string(printer, fixit_delete_);
        return;
    case 0: {
        const char* name = diagnostic_kind_color_name(kind_);
        if (name)
            pp_put_string(printer, color_start(printer->show_color, name));
        return;
    }
    case 1:
        pp_put_string(printer, range1_);
        return;
    case 2:
        pp_put_string(printer, range2_);
        return;
    default:
        TOV_INTERNAL_CHECK(state >= 0);
        // Higher ranges alternate: 3 takes the colour of range 1, 4 that of range 2.
        pp_put_string(printer, state % 2 ? range1_ : range2_);
    }
}
