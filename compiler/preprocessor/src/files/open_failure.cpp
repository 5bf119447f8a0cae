// Reporting a file that could not be opened.

#include "files/open_failure.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "preprocessor/dependency_record.h"
#include "preprocessor/deps.h"

#include <cerrno>

// Weighs a failed open against the dependency-output settings. A missing file is merely recorded
// if missing files are wanted and the include is one that the output lists: with deps_style 1 a
// quoted include from a non-system buffer is listed (1 > 0), an angled one is not (1 > 1 fails).
// Without dependency output the failure is fatal. errno is set again just before each report,
// because the report function is not passed the error.
void report_open_failure(cpp_engine* engine, include_file* file, bool angled, location_t location)
{
    const cpp_option_set& options = engine->options;
    const source_buffer* buffer = engine->internals->buffer;
    const unsigned system_level = engine->line_maps->highest_line > 1 && buffer ? buffer->sysp : 0;
    const bool listed = options.deps_style > (angled || system_level ? 1 : 0);
    const int error = file->source.saved_errno;
    const char* shown = file->source.path ? file->source.path : file->name;

    if (listed && options.deps_missing_files && error == ENOENT && file->name[0]) {
        deps_add_dep(cpp_get_dependency_record(engine), file->name);
        if (options.deps_need_output) {
            errno = error;
            cpp_report_errno_for_file(engine, CPP_LEVEL_FATAL, shown, location);
        }
        return;
    }
    const bool fatal = options.deps_style == 0 || listed || options.deps_need_output;
    errno = error;
    cpp_report_errno_for_file(engine, fatal ? CPP_LEVEL_FATAL : CPP_LEVEL_WARNING, shown, location);
}
