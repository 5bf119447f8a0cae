/*
 * Leaves its #ifdef open, after a header with an open #if.
 */
#include "open.h"
int main_text;
#ifdef NOTHING
