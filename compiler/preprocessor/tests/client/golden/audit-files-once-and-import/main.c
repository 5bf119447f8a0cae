/*
 * Repeats includes through #include, #import and a guard that gets undefined.
 */
#include "plain.h"
#import "plain.h"
#include "once.h"
#include "alias.h"
#include "guard.h"
#include "guard.h"
#undef GUARD_H
#include "guard.h"
int end_line = __LINE__;
