// Internal consistency checks: a failed check reports an internal compiler
// error naming the source place of the check and does not return.
#pragma once

[[noreturn]] void internal_check_failed(const char *path, int line, const char *function);

#define TOV_INTERNAL_CHECK(condition)                               \
  do {                                                              \
    if (!(condition)) internal_check_failed(__FILE__, __LINE__, __func__); \
  } while (0)

#define TOV_UNREACHABLE() internal_check_failed(__FILE__, __LINE__, __func__)
