// -Werror=, -Wno-error= and the common option handler.
#include <gtest/gtest.h>

#include "option_test_support.h"
#include "options/warning_control.h"

namespace {

class WarningControl : public option_values_test {};

diagnostic_kind kind_of(diagnostic_engine* engine, const char* text)
{
    return engine->option_kinds[option_named(text)];
}

TEST_F(WarningControl, WerrorClassifiesAndEnables)
{
    read({"-Werror=unused-variable"});
    EXPECT_EQ(kind_of(engine, "-Wunused-variable"), DIAG_ERROR);
    EXPECT_EQ(value_of("-Wunused-variable"), 1);
    EXPECT_EQ(option_integer_value(was_set.get(), option_named("-Wunused-variable")), 1);
    read({"-Wno-error=unused-label"});
    EXPECT_EQ(kind_of(engine, "-Wunused-label"), DIAG_WARNING);
    EXPECT_EQ(value_of("-Wunused-label"), 0);
    read({"-Werror=format-overflow=2"});
    EXPECT_EQ(value_of("-Wformat-overflow="), 2);
    EXPECT_EQ(output(), "");
}

TEST_F(WarningControl, WerrorErrors)
{
    read({"-Werror=foo"});
    EXPECT_NE(output().find("error: '-Werror=foo': no option '-Wfoo'\n"), std::string::npos);
    read({"-Werror=fatal-errors"});
    EXPECT_NE(output().find("error: '-Werror=fatal-errors': '-Wfatal-errors' is not an option that controls warnings"),
              std::string::npos);
    option_spelling_suggester = [](const char*) -> const char* { return "Wunused"; };
    read({"-Wno-error=unusd"});
    option_spelling_suggester = nullptr;
    EXPECT_NE(output().find("error: '-Wno-error=unusd': no option '-Wunusd'; did you mean '-Wunused'?"),
              std::string::npos);
}

TEST_F(WarningControl, DriverMaskLeavesWerrorToThePasses)
{
    apply_werror_option("unused-variable", 1, OPTF_DRIVER, &handlers, values.get(), was_set.get(), 0, engine);
    EXPECT_EQ(kind_of(engine, "-Wunused-variable"), DIAG_UNSPECIFIED);
    EXPECT_EQ(value_of("-Wunused-variable"), 0);
}

TEST_F(WarningControl, PedanticErrors)
{
    read({"-pedantic-errors"});
    EXPECT_TRUE(engine->pedwarns_are_errors);
    EXPECT_EQ(kind_of(engine, "-Wpedantic"), DIAG_ERROR);
    EXPECT_EQ(value_of("-Wpedantic"), 1);
}

class CommonOptions : public option_values_test {};

TEST_F(CommonOptions, EngineSettings)
{
    read({"-Werror", "-Wfatal-errors", "-fmax-errors=7", "-ftabstop=4", "-ftabstop=1000", "-w", "-fno-show-column",
          "-fdiagnostics-show-cwe", "-fdiagnostics-parseable-fixits"});
    EXPECT_TRUE(engine->warnings_are_errors);
    EXPECT_TRUE(engine->errors_are_fatal);
    EXPECT_EQ(engine->error_limit, 7);
    EXPECT_EQ(engine->tab_stop, 4);
    EXPECT_TRUE(engine->suppress_warnings);
    EXPECT_FALSE(engine->show_column);
    EXPECT_TRUE(engine->show_cwe);
    EXPECT_EQ(engine->extra_output, EXTRA_OUTPUT_FIXITS_V1);
}

TEST_F(CommonOptions, HelpOptions)
{
    static int printed = 0;
    common_help_printer = [](const char*, std::uint32_t, bool) { ++printed; };
    read({"--help"}, OPTF_DRIVER);
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(values->x_exit_after_options, 0);
    read({"--help", "--help=warnings,joined"});
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(values->x_exit_after_options, 1);
    ASSERT_NE(values->x_help_requests, nullptr);
    EXPECT_STREQ(values->x_help_requests->items[0], "warnings,joined");
    common_help_printer = nullptr;
}

TEST_F(CommonOptions, Sanitizers)
{
    read({"-fsanitize=address,undefined"});
    EXPECT_EQ(static_cast<std::uint32_t>(values->x_sanitize_mask), 0x3u | 0x37e7fe0u);
    read({"-fno-sanitize=kernel-address"});
    EXPECT_EQ(static_cast<std::uint32_t>(values->x_sanitize_mask), 0x3u | 0x37e7fe0u);
    read({"-fsanitize=adress"});
    EXPECT_NE(output().find("unrecognized argument to '-fsanitize=' option: 'adress'; did you mean 'address'?"),
              std::string::npos);
    read({"-fsanitize=all"});
    EXPECT_NE(output().find("'-fsanitize=all' option is not valid"), std::string::npos);
    read({"-fsanitize-recover=unreachable"});
    EXPECT_EQ(static_cast<std::uint32_t>(values->x_sanitize_recover_mask) & 0x100u, 0x100u);
    finalize_options(values.get(), was_set.get(), 0);
    EXPECT_NE(output().find("'-fsanitize-recover=unreachable' is not supported"), std::string::npos);
    read({"-fsanitize=kernel-address"});
    EXPECT_EQ(value_of("--param=asan-globals="), 0);
}

TEST_F(CommonOptions, DebugLevelsAndFormats)
{
    read({"-g3"});
    EXPECT_EQ(values->x_debug_level, 3);
    EXPECT_EQ(values->x_debug_formats, 0x2);
    read({"-g4"});
    EXPECT_NE(output().find("debug output level '4' is too high"), std::string::npos);
    read({"-gbtf2"});
    EXPECT_NE(output().find("unrecognized btf debug output level '2'"), std::string::npos);
    init_options_struct(values.get(), was_set.get());
    read({"-gctf", "-gdwarf-4"});
    EXPECT_EQ(values->x_debug_formats, 0xa);
    EXPECT_EQ(values->x_dwarf_version, 4);
    init_options_struct(values.get(), was_set.get());
    read({"-gbtf", "-gvms"});
    EXPECT_NE(output().find("debug format 'vms' conflicts with prior selection"), std::string::npos);
    EXPECT_EQ(values->x_debug_formats, 0x4);
    read({"-gdwarf-7"});
    EXPECT_NE(output().find("dwarf version 7 is not supported"), std::string::npos);
}

TEST_F(CommonOptions, AlignmentPackingAndLetters)
{
    read({"-falign-loops=0"});
    EXPECT_EQ(values->x_falign_loops, 1);
    EXPECT_EQ(values->x_falign_loops_text, nullptr);
    read({"-falign-loops=1:2:3:4:5"});
    EXPECT_NE(output().find("invalid number of arguments for '-falign-loops' option: '1:2:3:4:5'"), std::string::npos);
    read({"-falign-loops=70000"});
    EXPECT_NE(output().find("'-falign-loops' is not between 0 and 65536"), std::string::npos);
    read({"-fpack-struct=3"});
    EXPECT_NE(output().find("structure alignment must be a small power of two, not 3"), std::string::npos);
    read({"-fpack-struct=16"});
    EXPECT_EQ(values->x_max_field_alignment, 16);
    std::size_t before = output().size();
    read({"-dDIMNU"});
    EXPECT_EQ(output().size(), before);
    read({"-dQ"});
    EXPECT_NE(output().find("warning: unrecognized tov debugging option: Q"), std::string::npos);
    read({"-fzero-call-used-regs=used-gpr"});
    EXPECT_EQ(values->x_zero_call_used_regs_mode, 0x16);
}

TEST_F(CommonOptions, ImpliedOptions)
{
    read({"-Wno-sign-compare", "-Wextra"});
    EXPECT_EQ(value_of("-Wsign-compare"), 0);
    EXPECT_EQ(value_of("-Wtype-limits"), 1);
    EXPECT_EQ(option_integer_value(was_set.get(), option_named("-Wtype-limits")), 0);
    init_options_struct(values.get(), was_set.get());
    read({"-Wunused"});
    EXPECT_EQ(value_of("-Wunused-variable"), 1);
    EXPECT_EQ(value_of("-Wunused-parameter"), 0);
    init_options_struct(values.get(), was_set.get());
    read({"-funroll-all-loops"});
    EXPECT_EQ(value_of("-funroll-loops"), 1);
    EXPECT_EQ(value_of("-frename-registers"), 1);
    EXPECT_EQ(value_of("-fweb"), 1);
    read({"-fno-unroll-loops"});
    EXPECT_EQ(value_of("-fweb"), 0);
}

TEST_F(CommonOptions, MathGroupsAndProfiles)
{
    read({"-ffast-math"});
    EXPECT_EQ(value_of("-funsafe-math-optimizations"), 1);
    EXPECT_EQ(value_of("-fmath-errno"), 0);
    EXPECT_EQ(value_of("-fsigned-zeros"), 0);
    EXPECT_EQ(value_of("-fcx-limited-range"), 1);
    read({"-fprofile-use=dir"});
    EXPECT_STREQ(values->x_profile_data_prefix, "dir");
    EXPECT_EQ(value_of("-fbranch-probabilities"), 1);
    EXPECT_EQ(value_of("-fipa-cp-clone"), 1);
}

}  // namespace
