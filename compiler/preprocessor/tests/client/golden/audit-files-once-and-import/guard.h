/*
 * Yields its body again after main.c has undefined GUARD_H.
 */
#ifndef GUARD_H
#define GUARD_H
int guarded_body;
#endif
