// The engine's own pragmas: once, poison, system_header, dependency,
// warning and error, push_macro and pop_macro.

#include "directives/directive_fixture.h"

#include "preprocessor/macro_def.h"

#include <sys/stat.h>
#include <utime.h>

namespace {

using engine_pragmas = directive_fixture;

TEST_F(engine_pragmas, once_keeps_a_header_from_being_read_twice)
{
    // in_o is a plain word in the header, so its number of appearances in the output counts how
    // often the header was read.
    write_file("o.h", "#pragma once\nin_o\n");
    EXPECT_EQ(run("#include \"o.h\"\n#include \"o.h\"\n"), "in_o");
    EXPECT_TRUE(reports().empty());
}

TEST_F(engine_pragmas, once_in_the_main_file_warns_and_still_marks_it)
{
    run("#pragma once\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"#pragma once in main file"});
    EXPECT_TRUE(internals()->main_file->once_only);
}

TEST_F(engine_pragmas, poison)
{
    run("#define printf x\n#pragma TOV poison printf puts\nputs\n#pragma TOV poison 3\n");
    const std::vector<std::string> expected{"poisoning existing macro \"printf\"", "attempt to use poisoned \"puts\"",
                                            "invalid #pragma TOV poison directive"};
    EXPECT_EQ(messages(), expected);
    EXPECT_TRUE(node_has_flag(lookup("printf"), NF_POISONED));
    EXPECT_EQ(definition("printf"), "-");
}

TEST_F(engine_pragmas, system_header_only_outside_the_main_file)
{
    // The callback is a lambda without captures, and a static can be used inside it without one.
    // The explicit reset matters when the test is run repeatedly in one process.
    static unsigned header_level;
    header_level = 0;
    cpp_get_callback_set(engine)->on_file_change = [](cpp_engine*, const line_map* map) {
        const auto* ordinary = static_cast<const ordinary_line_map*>(map);
        // The map may be null, so it is tested before use. Keeping the highest sysp means that a
        // later map for s.h with a lower value cannot hide the change.
        if (ordinary && std::string(ordinary->file).ends_with("s.h") && ordinary->sysp > header_level)
            header_level = ordinary->sysp;
    };
    write_file("s.h", "#pragma TOV system_header\nx\n");
    run("#pragma TOV system_header\n#include \"s.h\"\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"#pragma system_header ignored outside include file"});
    EXPECT_EQ(header_level, 1u);
}

TEST_F(engine_pragmas, dependency_on_missing_and_newer_files)
{
    write_file("dep.h", "");
    write_file("main.c", "#define WHY reason\n#pragma TOV dependency \"missing.h\"\n#pragma TOV dependency <dep.h>\n"
                         "#pragma TOV dependency <dep.h> rebuild  for WHY\n");
    // A modification time of 1000 seconds after the epoch makes main.c older than the freshly
    // written dep.h. It is set before open_main(), so the engine sees the old time.
    utimbuf old_times{1000, 1000};
    ASSERT_EQ(utime(path("main.c").c_str(), &old_times), 0);
    open_main();
    read_all();
    const std::vector<std::string> expected{"missing.h: No such file or directory", "cannot find source file missing.h",
                                            "current file is older than dep.h", "current file is older than dep.h",
                                            "rebuild for WHY"};
    EXPECT_EQ(messages(), expected);
}

TEST_F(engine_pragmas, warning_and_error_take_a_string)
{
    run("#pragma TOV warning \"w\"\n#pragma TOV error \"e\"\n#pragma TOV warning w\n#pragma TOV error \"\"\n");
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_WARNING, CPP_WARN_NONE, "w"},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "e"},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "invalid \"#pragma TOV warning\" directive"},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "invalid \"#pragma TOV error\" directive"}}));
}

TEST_F(engine_pragmas, pop_macro_restores_the_pushed_definition)
{
    static std::vector<location_t> definitions;
    definitions.clear();
    cpp_get_callback_set(engine)->on_define = [](cpp_engine*, location_t where, ident_node*) {
        definitions.push_back(where);
    };
    // The #undef lets X be redefined without a redefinition report, so the empty reports() below
    // speaks for the push and pop.
    run("#define X 1\n#pragma push_macro(\"X\")\n#undef X\n#define X 2\n#pragma pop_macro(\"X\")\n");
    EXPECT_EQ(definition("X"), "X 1");
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(internals()->pushed_macros, nullptr);
    // Two entries stand for the two #define lines: restoring X does not call on_define. That makes
    // definitions[0] the place of "#define X 1", and the restored macro must still point there,
    // not at the pop.
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(lookup("X")->value.macro->line, definitions[0]);
}

TEST_F(engine_pragmas, pop_macro_of_an_undefined_name_undefines_it)
{
    // Pushing Y while it has no definition records that state, so the pop removes the later
    // #define. Popping a name that was never pushed does nothing and reports nothing.
    run("#pragma push_macro(\"Y\")\n#define Y\n#pragma pop_macro(\"Y\")\n#pragma pop_macro(\"never\")\n");
    EXPECT_EQ(definition("Y"), "-");
    EXPECT_TRUE(reports().empty());
}

TEST_F(engine_pragmas, pop_macro_brings_a_builtin_back)
{
    // __FILE__ must exist as a builtin before the push, or there would be nothing to bring back
    // after the #undef.
    cpp_define_builtins(engine, 1);
    run("#pragma push_macro(\"__FILE__\")\n#undef __FILE__\n#pragma pop_macro(\"__FILE__\")\n");
    EXPECT_EQ(node_type(lookup("__FILE__")), NODE_BUILTIN_MACRO);
}

TEST_F(engine_pragmas, pushed_twice_pops_newest_first)
{
    // The pushes save "Z 1" and then "Z 2". The single pop takes the newer one, so "Z 3" is
    // replaced by "Z 2" and not by "Z 1".
    run("#define Z 1\n#pragma push_macro(\"Z\")\n#define Z 2\n#pragma push_macro(\"Z\")\n#define Z 3\n"
        "#pragma pop_macro(\"Z\")\n");
    EXPECT_EQ(definition("Z"), "Z 2");
}

TEST_F(engine_pragmas, malformed_push_and_pop)
{
    // The first line lacks the quotes and the second the parentheses; neither form is accepted.
    run("#pragma push_macro(X)\n#pragma pop_macro \"X\"\n");
    const std::vector<std::string> expected{"invalid #pragma push_macro directive",
                                            "extra tokens at end of #pragma directive",
                                            "invalid #pragma pop_macro directive"};
    EXPECT_EQ(messages(), expected);
}

}  // namespace
