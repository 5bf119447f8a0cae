// The edit context: an engine that has an edit session hands it the fix-its
// of the diagnostics it reports, and its finish destroys the session.
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/diagnostic_layers.h"
#include "diagnostics/edit_session.h"

namespace {

void record_fixits(edit_session* session, annotated_location* location) { session->record_fixits(location); }

void destroy_session(edit_session* session) { delete session; }

}  // namespace

void install_edit_context_layer(diagnostic_engine* engine)
{
    engine->edit_session_record_hook = record_fixits;
    engine->edit_session_destroy_hook = destroy_session;
}
