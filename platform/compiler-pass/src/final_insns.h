// The generated code without comments and debugging parts: two compilations
// that differ only in debug information give equal texts (-fdump-final-insns).
#pragma once

#include <string>

std::string final_insns(const std::string& assembly);
