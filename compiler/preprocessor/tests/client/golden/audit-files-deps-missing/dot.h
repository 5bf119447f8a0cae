/* Reached from main.c by a path that goes through ./sub/.. first. */
int dot;
