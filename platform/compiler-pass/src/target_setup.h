// The aarch64 Linux target for the preprocessor engine: its arithmetic, its
// predefined macros under the options in force, and the answers of the
// feature tests (__has_attribute, __has_builtin, __has_feature...).
#pragma once

#include "pass_settings.h"

#include "preprocessor/engine.h"

// The code generator's target: aarch64 Linux with the musl C library.
constexpr const char CODE_GENERATOR_TARGET_OPTION[] = "--target=aarch64-linux-musl";

// The target C library's headers, searched after the code generator's own.
extern const char target_include_directory[];

// Before cpp_after_options: the precisions, signedness and byte order.
void apply_target_settings(cpp_engine* engine, const pass_settings& settings);

// Installs the feature-test hooks (before the built-ins are defined).
void install_feature_tests(cpp_engine* engine);

// After the engine's own built-ins: the target's and the options' macros,
// and the feature-test macros.
void define_target_macros(cpp_engine* engine, const pass_settings& settings);
