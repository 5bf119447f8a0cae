/*
 * Includes two protected headers twice each; main_line must still be 6.
 */
#include "guarded.h"
int after_first;
#include "guarded.h"
#include "once.h"
#include "once.h"
int main_line = __LINE__;
