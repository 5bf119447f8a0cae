/* Comes in through a.h, as an indirect dependency. */
int b;
