/* Defines one integer and uses it nowhere in this source. */
int unused;
