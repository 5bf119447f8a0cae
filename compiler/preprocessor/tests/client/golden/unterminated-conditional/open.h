/*
 * Ends inside its own #if, before main.c goes on.
 */
#if 1
int open;
