// Uniquely named temporary files in the process's temporary directory.
#pragma once

// The directory, chosen on first use from "TMPDIR", "TMP", "TEMP", "/tmp",
// "/var/tmp" or ".", with a trailing '/'; shared, not to be freed.
const char* choose_temporary_directory();
// New name (malloc_or_exit) of a new empty file; prefix null means "cc",
// suffix null means none. A failure prints a message and ends the program
// through run_cleanup_and_exit, so exit handlers remove earlier files.
char* make_temporary_file_with_prefix(const char* prefix, const char* suffix);
char* make_temporary_file(const char* suffix);
