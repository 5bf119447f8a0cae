// Consistency checks of the option machinery: a failure is an internal
// error naming the routine whose assumption broke.
#pragma once

#include "diagnostics/internal_error.h"

#define OPTION_CHECK(condition, routine)                                                                               \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            internal_check_failed(__FILE__, __LINE__, routine);                                                        \
    } while (0)
