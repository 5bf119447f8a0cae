// Arithmetic on the engine's double-word integer that callers outside the
// expression evaluator need.
#pragma once

#include "preprocessor/pp_integer.h"

#include <cstdint>

// A signed value whose bit precision-1 is set gets every bit above the
// precision set too; other values are returned unchanged.
pp_integer pp_integer_sign_extend(pp_integer value, std::uint64_t precision);
