/*
 * Keeps all its text inside the guard, so a repeat adds nothing.
 */
#ifndef GUARDED_H
#define GUARDED_H
int guarded;
#endif
