/* Names its directory, so the output tells which q.h was found. */
int from_bracket_dir;
