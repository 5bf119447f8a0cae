// The edit session as a service of the diagnostic engine.

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/edit_session.h"

edit_session* diagnostic_start_edit_session(diagnostic_engine* engine)
{
    if (!engine->edit)
        engine->edit = new edit_session();
    return engine->edit;
}

void diagnostic_print_edit_diff(diagnostic_engine* engine)
{
    if (!engine->edit || !engine->printer)
        return;
    engine->edit->write_diff(engine->printer, true);
    pp_flush_always(engine->printer);
}
