// Execution paths, event meanings and the path hook of the engine.

#include <string>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_path.h"
#include "engine_fixture.h"

namespace {

using diagnostic_paths = captured_engine;

// Ids count from 0 in the order of addition and serve as indexes for event_at. The description is
// not owned by the caller, so it must not be freed. Events with a null function do not count as
// being in one.
TEST_F(diagnostic_paths, events_get_ids_and_texts)
{
    pp_context printer;
    basic_event_path path(&printer);
    EXPECT_EQ(path.add_event(0, nullptr, 0, "first %d", 1), 0);
    EXPECT_EQ(path.add_event(0, nullptr, 0, "second %qs", "x"), 1);
    EXPECT_EQ(path.add_event(0, nullptr, 0, "third"), 2);
    EXPECT_EQ(path.event_count(), 3u);
    EXPECT_STREQ(path.event_at(1).description(false).text, "second 'x'");
    EXPECT_FALSE(path.event_at(1).description(false).owned);
    EXPECT_FALSE(path.interprocedural());
    unsigned first;
    EXPECT_FALSE(path.first_event_in_function(&first));
}

TEST_F(diagnostic_paths, interprocedural_paths)
{
    pp_context printer;
    basic_event_path path(&printer);
    // Only the address matters, as the identity of a function. Event 0 has none, so the first
    // event in a function has index 1.
    static const int f = 0;
    path.add_event(0, nullptr, 0, "outside");
    path.add_event(0, &f, 1, "in f");
    path.add_event(0, &f, 2, "deeper");
    unsigned first;
    EXPECT_TRUE(path.first_event_in_function(&first));
    EXPECT_EQ(first, 1u);
    EXPECT_TRUE(path.interprocedural());
}

TEST_F(diagnostic_paths, meanings)
{
    pp_context printer;
    diagnostic_event_meaning meaning;
    // Members left at zero are omitted from the dump, and index 0 has no name, so its lookup gives
    // null.
    meaning.property = 1;
    diagnostic_event_meaning_dump(meaning, &printer);
    EXPECT_STREQ(pp_buffered_text(&printer), "{property: 'true'}");
    pp_clear_buffer(&printer);
    meaning = {3, 3, 0};
    diagnostic_event_meaning_dump(meaning, &printer);
    EXPECT_STREQ(pp_buffered_text(&printer), "{verb: 'enter', noun: 'function'}");
    EXPECT_STREQ(maybe_get_verb_str(8), "danger");
    EXPECT_STREQ(maybe_get_noun_str(6), "resource");
    EXPECT_STREQ(maybe_get_property_str(2), "false");
    EXPECT_EQ(maybe_get_verb_str(0), nullptr);
}

TEST_F(diagnostic_paths, bad_meaning_index_is_an_internal_error)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // EXPECT_EXIT matches its pattern against the standard error of the child, so the message has
    // to be sent there. Index 7 is the first past "resource".
    pp_set_stream(engine->printer, stderr);
    EXPECT_EXIT(maybe_get_noun_str(7), testing::ExitedWithCode(4), "maybe_get_noun_str");
}

std::string printed_path;
// The hook is a plain function without state of its own, so it leaves its result in printed_path
// for the test to read.
void print_path(diagnostic_engine*, const diagnostic_event_path* path)
{
    printed_path = std::to_string(path->event_count()) + " events";
}

TEST_F(diagnostic_paths, path_hook_runs_after_the_report)
{
    pp_context printer;
    basic_event_path path(&printer);
    path.add_event(0, nullptr, 0, "e");
    engine->print_path_hook = print_path;
    printed_path.clear();
    annotated_location where(nullptr, 0);
    where.path = &path;
    warning_at(&where, 0, "with path");
    EXPECT_EQ(printed_path, "1 events");
    // Cleared so that the second check can only pass if debug_print_path runs the hook itself.
    // That call also reports a note, the second line of the output.
    printed_path.clear();
    debug_print_path(&path);
    EXPECT_EQ(printed_path, "1 events");
    EXPECT_EQ(output(), "tov: warning: with path\ntov: note: debug path\n");
}

}  // namespace
