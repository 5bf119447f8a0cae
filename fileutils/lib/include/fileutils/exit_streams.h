// Checks of the standard streams when the program exits: a failed write
// is reported and turns the exit status into failure_exit_status.
#pragma once

#include <cstdio>

// 0, or EOF when anything about the stream failed (errno tells what).
int close_stream_checked(FILE* stream);

// Exit-time handlers; stdin_close_at_exit runs stdout_close_at_exit itself,
// so a program registers one of the two.
void stdout_close_at_exit();
void stdin_close_at_exit();

// Optional names shown in the exit-time messages.
void stdout_close_file_name_set(const char* file_name);
void stdin_close_file_name_set(const char* file_name);
// Makes a broken pipe on standard output no failure.
void stdout_close_ignore_epipe(bool ignore);
