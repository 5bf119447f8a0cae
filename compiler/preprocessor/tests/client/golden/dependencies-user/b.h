/* Nested below a.h, which main.c includes in quotes. */
int b;
