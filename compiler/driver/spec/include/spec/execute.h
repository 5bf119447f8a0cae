// Running the command in the child argument vector.
#pragma once

#include <cstdio>

// 0 every child succeeded or nothing ran; -1 a child failed.
int execute();
// Puts the pieces of the -wrapper text in front of the arguments.
void insert_wrapper(const char* wrapper);
// One argument of the -v or -### echo, after its blank.
void write_echoed_argument(std::FILE* stream, const char* argument, bool quoted);
