/*
 * Keeps the two log settings as plain globals; the setters store the pointers without copying.
 */
#include "acct-tools/log.h"

const char* log_progname = "acct";
FILE* log_logfd = stderr;

FILE* log_get_logfd(void) { return log_logfd; }

const char* log_get_progname(void) { return log_progname; }

void log_set_logfd(FILE* stream) { log_logfd = stream; }

void log_set_progname(const char* progname) { log_progname = progname; }
