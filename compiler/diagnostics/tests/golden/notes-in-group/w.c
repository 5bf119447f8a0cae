/* Defines one integer, the whole content of this source. */
int unused;
