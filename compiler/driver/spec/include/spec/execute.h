// Running the command in the child argument vector.
#pragma once

#include <cstdio>

// 0 every child succeeded or nothing ran; -1 a child failed.
int execute();
// Puts the ","-separated pieces of the -wrapper text in front of the
// arguments; they point into the returned copy, which the caller frees once
// the command ran.
char* insert_wrapper(const char* wrapper);
// One argument of the -v or -### echo, after its blank.
void write_echoed_argument(std::FILE* stream, const char* argument, bool quoted);
