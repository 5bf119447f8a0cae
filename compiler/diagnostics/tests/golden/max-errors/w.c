/* Defines a lone integer without an initial value. */
int unused;
