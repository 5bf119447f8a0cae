/* Defines one integer, with no header and no function. */
int unused;
