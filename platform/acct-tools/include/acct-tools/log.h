// Stand-in for the account tools' log module: the program name that
// prefixes messages and the stream they go to.
#pragma once

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// Process-wide values; a tool sets them at start. Until then the stream is
// standard error and the name "acct".
extern const char* log_progname;
extern FILE* log_logfd;

FILE* log_get_logfd(void);
const char* log_get_progname(void);
void log_set_logfd(FILE* stream);
void log_set_progname(const char* progname);

#ifdef __cplusplus
}
#endif
