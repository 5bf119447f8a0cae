/* Adds a third long name; the declaration itself is a filler. */
int x2;
