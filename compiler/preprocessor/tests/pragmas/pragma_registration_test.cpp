// Registering pragmas and namespaces, and keeping their names across a
// precompiled-header load.

#include "directives/directive_fixture.h"

namespace {

using pragma_registration = directive_fixture;

// Stands in wherever a handler is required but never run, since a null one is refused.
void ignore_pragma(cpp_engine*) {}

TEST_F(pragma_registration, clashes_are_internal_errors)
{
    // Of the nine calls, this one and the first "ns" one succeed and set up the clashes; the other
    // seven give one message each, in call order.
    cpp_add_pragma_handler(engine, nullptr, "foo", ignore_pragma, false);
    cpp_add_pragma_handler(engine, nullptr, "foo", ignore_pragma, false);
    cpp_add_deferred_pragma(engine, "ns", "a", 1, false, true);
    // The first registration fixed "ns" as expanding, so passing false here and in the next call
    // is a mismatch. The mismatch is what gets reported for "a", although that name is also taken.
    cpp_add_deferred_pragma(engine, "ns", "b", 2, false, false);
    cpp_add_pragma_handler(engine, "ns", "a", ignore_pragma, false);
    cpp_add_pragma_handler(engine, "foo", "x", ignore_pragma, false);
    cpp_add_pragma_handler(engine, nullptr, "ns", ignore_pragma, false);
    cpp_add_deferred_pragma(engine, nullptr, "bar", 3, false, true);
    cpp_add_pragma_handler(engine, nullptr, "baz", nullptr, false);
    const std::vector<std::string> expected{"#pragma foo is already registered",
                                            "registering pragmas in namespace \"ns\" with mismatched name expansion",
                                            "registering pragmas in namespace \"ns\" with mismatched name expansion",
                                            "registering \"foo\" as both a pragma and a pragma namespace",
                                            "registering \"ns\" as both a pragma and a pragma namespace",
                                            "registering pragma \"bar\" with name expansion and no namespace",
                                            "registering pragma with NULL handler"};
    EXPECT_EQ(messages(), expected);
    for (const recorded_report& report : reports())
        EXPECT_EQ(report.level, CPP_LEVEL_INTERNAL);
}

TEST_F(pragma_registration, the_engine_pragmas_are_registered)
{
    pragma_entry* top = internals()->pragmas;
    EXPECT_NE(find_pragma_entry(top, lookup("once")), nullptr);
    pragma_entry* space = find_pragma_entry(top, lookup("TOV"));
    ASSERT_NE(space, nullptr);
    // u.space holds the namespace's own entries, so is_namespace has to be checked before it is
    // read.
    ASSERT_TRUE(space->is_namespace);
    pragma_entry* poison = find_pragma_entry(space->u.space, lookup("poison"));
    ASSERT_NE(poison, nullptr);
    EXPECT_TRUE(poison->is_internal);
    // The existing "once" is in the top-level list, so the same name inside TOV is no clash.
    cpp_add_pragma_handler(engine, "TOV", "once", ignore_pragma, false);
    EXPECT_TRUE(reports().empty());
}

TEST_F(pragma_registration, names_survive_a_reload)
{
    // The names are collected while the nodes are still set, and the same array is handed back
    // below.
    char** names = collect_pragma_names(engine);
    EXPECT_STREQ(names[0], "error");  // the namespace's entries come before its own name
    pragma_entry* space = find_pragma_entry(internals()->pragmas, lookup("TOV"));
    // Clearing the node imitates an identifier pointer lost in a reload. The entry itself stays in
    // place, and reinterning must find the identifier again from its saved name.
    space->node = nullptr;
    reintern_pragma_names(engine, names);
    EXPECT_EQ(space->node, lookup("TOV"));
}

}  // namespace
