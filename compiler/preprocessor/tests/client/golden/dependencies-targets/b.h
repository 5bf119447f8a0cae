/* Included by a.h, so a rule reaches it only indirectly. */
int b;
