/* Defines a single integer, with no functions and no includes. */
int unused;
