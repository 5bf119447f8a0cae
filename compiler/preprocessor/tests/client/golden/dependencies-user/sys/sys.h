/* Included by main.c in angle brackets, unlike a.h. */
int s;
