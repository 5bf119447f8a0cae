/*
 * Checks how names are stored in a dependency record, before any rule is written. Tests add
 * targets, dependencies, search prefixes and modules, then compare the record's arrays directly.
 * The order of calls matters: prefixes have to be added before the names they shorten.
 */
#include "deps_fixture.h"
#include "deps/deps_internal.h"

namespace {

using Strings = std::vector<std::string>;

class DepsNames : public DepsFixture {};

TEST_F(DepsNames, ImpliedTargetIsTheObjectOfTheBaseName)
{
    const struct {
        const char* main_name;
        const char* target;
    } cases[] = {
        {"src/dir/file.c", "file.o"},
        {"a.b.c", "a.b.o"},
        {"Makefile", "Makefile.o"},
        {"", "-"},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh record, because an implied target is added only where there are
        // no targets. Directories go and only the last suffix is replaced, so a.b.c becomes a.b.o.
        deps_state* record = deps_new();
        deps_add_implied_target(record, c.main_name);
        EXPECT_EQ(names(record->targets), Strings{c.target}) << c.main_name;
        EXPECT_EQ(record->quoted_from, 0);
        deps_delete(record);
    }
}

TEST_F(DepsNames, ImpliedTargetOnlyWithoutTargets)
{
    deps_add_target_name(deps(), "given.o", true);
    deps_add_implied_target(deps(), "main.c");
    EXPECT_EQ(names(deps()->targets), Strings{"given.o"});
}

TEST_F(DepsNames, UnquotedTargetsComeFirst)
{
    // An unquoted name takes the place of the first quoted one, which moves to the end: A, B A, B
    // A C, then B D C A. quoted_from is the index of the first quoted target, here 2.
    deps_add_target_name(deps(), "A", true);
    deps_add_target_name(deps(), "B", false);
    deps_add_target_name(deps(), "C", true);
    deps_add_target_name(deps(), "D", false);
    EXPECT_EQ(names(deps()->targets), (Strings{"B", "D", "C", "A"}));
    EXPECT_EQ(deps()->quoted_from, 2);
}

TEST_F(DepsNames, VpathPrefixesAndLeadingDotSlashAreRemoved)
{
    deps_add_vpath_list(deps(), "src");
    // A prefix has to end at a slash, so srcx.h stays; src/../x.h stays too, as cutting it would
    // leave ../x.h. Prefixes are not tried again after a leading ./ is removed, so ./src/y.h keeps
    // src.
    add_deps({"src/x.h", "src/../x.h", "srcx.h", "./././x.h", ".//x.h", "./src/y.h"});
    EXPECT_EQ(names(deps()->deps), (Strings{"x.h", "src/../x.h", "srcx.h", "x.h", "x.h", "src/y.h"}));
}

TEST_F(DepsNames, VpathListPiecesAndNewestEntryFirst)
{
    // Adjacent colons make an empty entry and a trailing colon makes none, hence three. The newest
    // entry is tried first: with src ahead, src/sub/x.h would come out as sub/x.h.
    deps_add_vpath_list(deps(), "src::src/sub:");
    ASSERT_EQ(deps()->vpath.count, 3u);
    EXPECT_STREQ(deps()->vpath.elements[1].text, "");
    EXPECT_EQ(deps()->vpath.elements[2].length, 7u);
    EXPECT_STREQ(strip_vpath_prefix(deps(), "src/sub/x.h"), "x.h");
    EXPECT_STREQ(strip_vpath_prefix(deps(), "/usr/x.h"), "usr/x.h");
    EXPECT_STREQ(strip_vpath_prefix(deps(), "src/x.h"), "x.h");

    deps_state* leading = deps_new();
    deps_add_vpath_list(leading, ":inc");
    EXPECT_EQ(leading->vpath.count, 2u);
    deps_add_target_name(leading, "inc/t.o", true);
    EXPECT_EQ(names(leading->targets), Strings{"t.o"});
    deps_delete(leading);
}

TEST_F(DepsNames, ArraysGrowPastTheirFirstAllocation)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        expected.push_back("h" + std::to_string(i) + ".h");
        deps_add_dep(deps(), expected.back().c_str());
        deps_add_module_import(deps(), expected.back().c_str());
    }
    EXPECT_EQ(names(deps()->deps), expected);
    EXPECT_EQ(names(deps()->imports), expected);
    EXPECT_EQ(deps()->deps.allocated, 64u);
}

using DepsNamesDeathTest = DepsNames;

TEST_F(DepsNamesDeathTest, EmptyDependencyAndSecondModuleAreInternalErrors)
{
    // The dying call runs in a child process, so the record here is unchanged and can still take M
    // as its first module.
    EXPECT_DEATH(deps_add_dep(deps(), ""), "internal compiler error: in deps_add_dep, at quenmar/mkdeps");
    deps_add_module_target(deps(), "M", "M.cmi", false);
    EXPECT_DEATH(deps_add_module_target(deps(), "N", "N.cmi", false),
                 "internal compiler error: in deps_add_module_target, at quenmar/mkdeps");
}

}  // namespace
