/* Supplies bottom to middle.h and, through it, to top.c. */
int bottom = ;
