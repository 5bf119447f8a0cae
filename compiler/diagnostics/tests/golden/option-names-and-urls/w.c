/* Defines one integer on a single line, without includes. */
int unused;
