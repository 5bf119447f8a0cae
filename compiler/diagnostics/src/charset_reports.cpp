// Reporting character-set problems through the preprocessor engine's hook.

#include "charset_reports.h"

#include <cerrno>
#include <cstdarg>
#include <libintl.h>

#include "diagnostics/annotated_location.h"
#include "diagnostics/internal_error.h"
#include "support/alloc_or_exit.h"

namespace {

const char PREPROCESSOR_CATALOGUE[] = "tessivo";

// The common end of both report functions; text is already translated, and the result is whatever
// the hook returns. An engine without a hook is treated as an internal error.
bool report_translated(cpp_engine *engine, cpp_diagnostic_level level, const char *text,
                       va_list *arguments)
{
  if (!engine->on_diagnostic) internal_check_failed(__FILE__, __LINE__, "cpp_diagnostic_at");
  annotated_location location(engine->line_maps, UNKNOWN_LOCATION);
  return engine->on_diagnostic(engine, level, CPP_WARN_NONE, &location, text, arguments);
}

// Turns a variable argument list into the va_list pointer that report_translated expects.
bool report_with(cpp_engine *engine, cpp_diagnostic_level level, const char *text, ...)
{
  va_list arguments;
  va_start(arguments, text);
  const bool issued = report_translated(engine, level, text, &arguments);
  va_end(arguments);
  return issued;
}

}  // namespace

bool charset_report(cpp_engine *engine, cpp_diagnostic_level level, const char *message_id, ...)
{
  // The caller's errno is put back after the catalogue lookup, so the hook sees the value from
  // before the call.
  const int saved = errno;
  const char *text = dgettext(PREPROCESSOR_CATALOGUE, message_id);
  errno = saved;
  va_list arguments;
  va_start(arguments, message_id);
  const bool issued = report_translated(engine, level, text, &arguments);
  va_end(arguments);
  return issued;
}

bool charset_report_errno(cpp_engine *engine, cpp_diagnostic_level level,
                          const char *message_id)
{
  // Read before anything else can change errno. The translated message is then passed as an
  // argument to a fixed "%s: %s" format, so a percent sign in it is not taken as a directive.
  const int error = errno;
  const char *text = dgettext(PREPROCESSOR_CATALOGUE, message_id);
  return report_with(engine, level, "%s: %s", text, errno_text(error));
}
