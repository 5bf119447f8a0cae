// The aarch64 Linux target for the preprocessor engine: its arithmetic, its
// predefined macros under the options in force, and the answers of the
// feature tests (__has_attribute, __has_builtin, __has_feature...).
#pragma once

#include "pass_settings.h"

#include "preprocessor/engine.h"

// Before cpp_after_options: the precisions, signedness and byte order.
void apply_target_settings(cpp_engine* engine, const pass_settings& settings);

// Installs the feature-test hooks (before the built-ins are defined).
void install_feature_tests(cpp_engine* engine);

// After the engine's own built-ins: the target's and the options' macros,
// and the feature-test macros.
void define_target_macros(cpp_engine* engine, const pass_settings& settings);
