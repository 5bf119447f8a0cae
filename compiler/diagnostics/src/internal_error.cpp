// Failed internal consistency checks.

#include "diagnostics/internal_error.h"

#include <cstdio>
#include <cstdlib>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "internal_error_backtrace.h"

// The stack trace comes with the stack-trace reader; until that is wired in
// no frames are printed, and the report says nothing about a backtrace.
int print_internal_error_backtrace()
{
  return 0;
}

void internal_check_failed(const char *path, int line, const char *function)
{
  if (global_diagnostic_engine && global_diagnostic_engine->printer)
    internal_error("in %s, at %s:%d", function, path, line);
  fnotice(stderr, "internal compiler error: ");
  fnotice(stderr, "in %s, at %s:%d", function, path, line);
  fnotice(stderr, "\n");
  print_internal_error_backtrace();
  std::abort();
}
