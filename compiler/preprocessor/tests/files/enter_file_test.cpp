#include "include_fixture.h"

#include "files/file_tables.h"
#include "preprocessor/identifiers.h"

#include <cstring>
#include <unistd.h>

namespace {

// The callback below takes no user data, so the list lives at namespace scope and SetUp() has to
// clear it between tests.
std::vector<const line_map*> file_changes;

void note_file_change(cpp_engine*, const line_map* map) { file_changes.push_back(map); }

class EnterFile : public include_fixture {
protected:
    void SetUp() override
    {
        include_fixture::SetUp();
        file_changes.clear();
        system = dir("S", 1);
        local = dir("L");
        // Quoted lookups try L and then S, while the bracket chain starts at S and so never sees
        // L.
        set_chains({local, system}, system);
        write_file("L/main.c", "main\n");
        main = internals()->main_file = enter("L/main.c", INC_MAIN);
        ASSERT_NE(main, nullptr);
        linemap_begin_line(&maps, 2, 80);  // the directives below are on line 2
    }

    // Asking twice for one name gives the same cached record, which the push counts and once-only
    // marks in these tests depend on.
    include_file* quoted(const char* name) { return find_file(engine, name, local, false, LOOKUP_NORMAL, 0); }

    bool include(include_file* file, include_kind kind = INC_INCLUDE) { return _cpp_push_file(engine, file, kind, 0); }

    const ordinary_line_map* newest_map() { return linemap_last_ordinary_map(&maps); }

    search_dir *system, *local;
    include_file* main;
};

TEST_F(EnterFile, EnteringPushesTheTextAndLeavingReturnsToTheIncluder)
{
    write_file("L/x.h", "int x;\n");
    internals()->callbacks.on_file_change = note_file_change;
    include_file* file = quoted("x.h");
    // Taken before the push, because entering adds a map whose start is compared with this value.
    const location_t before = maps.highest_location;
    ASSERT_TRUE(include(file));

    const source_buffer* buffer = internals()->buffer;
    EXPECT_EQ(buffer_file(buffer), file);
    EXPECT_EQ(buffer_previous(buffer)->file, main);
    EXPECT_EQ(buffer_text(buffer), "int x;\n");
    EXPECT_EQ(buffer->flags, SB_NEED_LINE);
    EXPECT_EQ(file->push_count, 1);
    // The record stops offering the text as valid once it is on the stack, and after the pop below
    // it holds no buffer at all.
    EXPECT_FALSE(file->source.buffer_valid);
    EXPECT_EQ(file->header_unit, -1);
    EXPECT_TRUE(internals()->guard_valid);
    EXPECT_EQ(newest_map()->reason, LC_ENTER);
    EXPECT_EQ(std::string(newest_map()->file), path("L/x.h"));
    EXPECT_EQ(newest_map()->first_line, 1u);
    EXPECT_EQ(newest_map()->map_start, before);  // the location after the directive is not skipped
    ASSERT_EQ(file_changes.size(), 1u);
    EXPECT_EQ(file_changes[0], newest_map());

    // Leaving adds a map of its own, so the callback runs a second time and the list grows from 1
    // to 2.
    pop_source_buffer(engine);
    EXPECT_EQ(internals()->buffer->file, main);
    EXPECT_EQ(file->source.buffer, nullptr);
    EXPECT_EQ(newest_map()->reason, LC_LEAVE);
    EXPECT_EQ(std::string(newest_map()->file), path("L/main.c"));
    EXPECT_EQ(newest_map()->first_line, 2u);  // the include line; the lexer goes on with the next
    EXPECT_EQ(file_changes.size(), 2u);
}

TEST_F(EnterFile, OnceOnlyAndImportedFilesAreEnteredOnce)
{
    write_file("L/once.h", "once\n");
    write_file("L/imported.h", "imported\n");
    include_file* once = quoted("once.h");
    ASSERT_TRUE(include(once));
    // The mark is set while the file is still entered; it must outlast the pop for the next push
    // to be refused.
    mark_file_once_only(engine, once);
    pop_source_buffer(engine);
    EXPECT_FALSE(include(once));

    include_file* imported = quoted("imported.h");
    ASSERT_TRUE(include(imported));
    pop_source_buffer(engine);
    // The first entry was a plain include, so the import is refused because the file has already
    // been entered. The refused push still marks the record once-only.
    EXPECT_FALSE(include(imported, INC_IMPORT));
    EXPECT_TRUE(imported->once_only);
    EXPECT_TRUE(internals()->once_only_seen);
}

TEST_F(EnterFile, DefinedGuardMacroKeepsTheFileOut)
{
    write_file("L/guarded.h", "#ifndef G\n#define G\n#endif\n");
    include_file* file = quoted("guarded.h");
    ASSERT_TRUE(include(file));
    ident_node* guard = cpp_lookup(engine, reinterpret_cast<const unsigned char*>("G"), 1);
    // Nothing is lexed here, so the guard is set by hand. The pop moves it to the file's record,
    // which is why it must be set first.
    internals()->guard_macro = guard;
    pop_source_buffer(engine);
    ASSERT_EQ(file->guard_macro, guard);

    // The type of the macro's node decides: as a user macro G counts as defined and keeps the file
    // out, as a plain node it lets the file in again.
    node_set_type(guard, NODE_USER_MACRO);
    EXPECT_FALSE(include(file));
    node_set_type(guard, NODE_PLAIN);
    EXPECT_TRUE(include(file));
    EXPECT_EQ(buffer_text(internals()->buffer), "#ifndef G\n#define G\n#endif\n");
}

// The parameter tells whether the first file is still on the buffer stack when its second name is
// pushed.
class SameContents : public EnterFile, public ::testing::WithParamInterface<bool> {};

// The same header through a second name: skipped when the first was once-only,
// whether or not the first is still entered.
TEST_P(SameContents, SecondNameIsSkippedOnlyWhenTheFirstWasOnceOnly)
{
    const bool first_still_entered = GetParam();
    write_file("L/real.h", "shared\n");
    // A symbolic link gives a second path, and so a second record, with the same contents and
    // modification time.
    ASSERT_EQ(symlink(path("L/real.h").c_str(), path("L/alias.h").c_str()), 0);
    write_file("L/plain.h", "plain\n");
    ASSERT_EQ(symlink(path("L/plain.h").c_str(), path("L/plain_alias.h").c_str()), 0);

    include_file* plain = quoted("plain.h");
    ASSERT_TRUE(include(plain));
    pop_source_buffer(engine);
    EXPECT_TRUE(include(quoted("plain_alias.h")));  // nothing once-only yet
    pop_source_buffer(engine);

    include_file* real = quoted("real.h");
    ASSERT_TRUE(include(real));
    mark_file_once_only(engine, real);
    if (!first_still_entered)
        pop_source_buffer(engine);
    const source_buffer* before = internals()->buffer;
    // The alias has its own record that was never marked, so the refusal has to come from
    // comparing it with the once-only file. The stack must stay as it was.
    EXPECT_FALSE(include(quoted("alias.h")));
    EXPECT_EQ(internals()->buffer, before);
    // A once-only file now exists, but it has other contents, and plain.h itself was never marked,
    // so this alias still gets in.
    EXPECT_TRUE(include(quoted("plain_alias.h")));  // entered before, but not once-only
}

INSTANTIATE_TEST_SUITE_P(FirstEntered, SameContents, ::testing::Bool());

char* unit_text = nullptr;

// Returning text instead of null turns the include into a header unit. The text comes from strdup,
// so it is heap memory and not a literal.
char* translate_to_import(cpp_engine*, line_map_set*, location_t, const char*)
{
    unit_text = strdup("import \"u.h\";");
    return unit_text;
}

TEST_F(EnterFile, HeaderUnitIsReplacedByTheClientsText)
{
    write_file("L/u.h", "unit\n");
    internals()->callbacks.translate_include = translate_to_import;
    include_file* unit = quoted("u.h");
    ASSERT_TRUE(include(unit));
    // From the top down the stack now holds the client's text, a buffer of two newlines and
    // L/main.c.
    const source_buffer* text = internals()->buffer;
    EXPECT_EQ(buffer_text(text), "import \"u.h\";");
    // The text has 13 characters, so rlimit points at index 13, where strdup put the zero byte.
    // The buffer needs a newline there to end its last line.
    EXPECT_EQ(*text->rlimit, '\n');
    EXPECT_EQ(text->flags, SB_NEED_LINE | SB_FROM_STAGE3);
    EXPECT_EQ(buffer_text(text->prev), "\n\n");
    EXPECT_EQ(text->prev->prev->file, main);
    EXPECT_EQ(unit->header_unit, 1);
    EXPECT_TRUE(unit->once_only);
    // The header's own text was never stacked, so its count stays 0 and the newest map still names
    // the includer.
    EXPECT_EQ(unit->push_count, 0);
    EXPECT_EQ(std::string(newest_map()->file), path("L/main.c"));
}

TEST_F(EnterFile, SystemLevelAndDependenciesOfEnteredFiles)
{
    engine->options.deps_style = 1;
    write_file("L/user.h", "");
    write_file("S/sys.h", "");
    ASSERT_TRUE(include(quoted("user.h")));
    include_file* header = find_file(engine, "sys.h", system, true, LOOKUP_NORMAL, 0);
    ASSERT_TRUE(include(header));
    // The level comes from the directory S, which was made with level 1, and the new map carries
    // it too.
    EXPECT_EQ(internals()->buffer->sysp, 1);
    EXPECT_EQ(newest_map()->sysp, 1);

    const deps_state* deps = internals()->deps;
    ASSERT_NE(deps, nullptr);
    ASSERT_EQ(deps->deps.count, 1u);  // system headers only from style 2
    EXPECT_EQ(std::string(deps->deps.elements[0]), path("L/user.h"));
}

TEST_F(EnterFile, UnreadableFileIsNotEntered)
{
    write_file("L/vanishing.h", "");
    include_file* file = quoted("vanishing.h");
    // An open descriptor would still read the file after the unlink. Closing it makes the push
    // open the path again, and that fails.
    close_include_file(file);
    unlink(path("L/vanishing.h").c_str());
    EXPECT_FALSE(include(file));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0],
              (recorded_report{CPP_LEVEL_FATAL, CPP_WARN_NONE, path("L/vanishing.h") + ": No such file or directory"}));
}

TEST_F(EnterFile, HeadersWithoutGuardsAreListedSorted)
{
    for (const char* name : {"zeta.h", "alpha.h", "twice.h", "guarded.h"})
        write_file(std::string("L/") + name, "");
    // The order is not alphabetical, so the list must be sorted. Only zeta.h and alpha.h qualify:
    // twice.h is entered twice and guarded.h gets a guard.
    for (const char* name : {"zeta.h", "alpha.h", "twice.h", "twice.h", "guarded.h"}) {
        include_file* file = quoted(name);
        ASSERT_TRUE(include(file));
        if (std::strcmp(name, "guarded.h") == 0)
            internals()->guard_macro = cpp_lookup(engine, reinterpret_cast<const unsigned char*>("G"), 1);
        pop_source_buffer(engine);
    }
    // A second cache entry for a listed file, reached through the quote chain's head.
    names.push_back(path("O"));
    // There is no O/alpha.h, so the search goes on into L and ends at the record already known.
    // The file now has two cache entries, yet the report must name it once.
    EXPECT_EQ(find_file(engine, "alpha.h", get_search_dir(engine, names.back().c_str(), 0), false, LOOKUP_NORMAL, 0),
              quoted("alpha.h"));
    ::testing::internal::CaptureStderr();
    report_include_guards(engine);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Multiple include guards may be useful for:\n" + path("L/alpha.h") + "\n" + path("L/zeta.h") + "\n");
}

}  // namespace
