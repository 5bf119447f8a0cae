/*
 * Compares the complete make text written for a record: a test fills the record, sets options and
 * calls emit. Ordinary rules come first and module lines after them. Options are read while
 * writing, so one record can give different texts.
 */
#include "deps_fixture.h"

namespace {

class DepsRules : public DepsFixture {};

TEST_F(DepsRules, MainRuleWithQuotedDependencies)
{
    deps_add_implied_target(deps(), "dir/main.c");
    add_deps({"dir/main.c", "my file#1$", "b.h"});
    EXPECT_EQ(emit(), "main.o: dir/main.c my\\ file\\#1$$ b.h\n");
}

TEST_F(DepsRules, UnquotedTargetsAreWrittenAsGiven)
{
    deps_add_target_name(deps(), "a$", true);
    deps_add_target_name(deps(), "b$", false);
    add_deps({"main.c"});
    EXPECT_EQ(emit(), "b$ a$$: main.c\n");
}

TEST_F(DepsRules, PhonyTargetsForEveryHeader)
{
    // The first dependency, the main file, gets no phony rule of its own.
    engine->options.deps_phony_targets = 1;
    deps_add_implied_target(deps(), "main.c");
    add_deps({"main.c", "a.h", "b h.h"});
    EXPECT_EQ(emit(), "main.o: main.c a.h b\\ h.h\na.h:\nb\\ h.h:\n");
}

TEST_F(DepsRules, NoDependenciesNoRule)
{
    deps_add_implied_target(deps(), "main.c");
    EXPECT_EQ(emit(), "");
}

TEST_F(DepsRules, NoRecordWritesNothing)
{
    // The pointer is cleared so that neither emit nor TearDown touches the deleted record.
    deps_delete(deps());
    cpp_internals(engine)->deps = nullptr;
    EXPECT_EQ(emit(), "");
}

TEST_F(DepsRules, ModuleWithoutTargetsLeavesOutTheOrderOnlyRule)
{
    engine->options.deps_modules = 1;
    deps_add_module_target(deps(), "M", "M.cmi", false);
    EXPECT_EQ(emit(), "M.c++m: M.cmi\n.PHONY: M.c++m\n");
}

TEST_F(DepsRules, LinesWrapBeforeTheColumn)
{
    // "t.o:" with d1 and d2 takes 66 columns and d3 would make it 97, so the line breaks before
    // d3. huge is longer than a line and stays whole on its own; column 0 turns wrapping off.
    const std::string d1(30, '1'), d2(30, '2'), d3(30, '3'), huge(80, 'h');
    deps_add_target_name(deps(), "t.o", true);
    add_deps({d1.c_str(), d2.c_str(), d3.c_str(), huge.c_str()});
    EXPECT_EQ(emit(72), "t.o: " + d1 + " " + d2 + " \\\n " + d3 + " \\\n " + huge + "\n");
    EXPECT_EQ(emit(0), "t.o: " + d1 + " " + d2 + " " + d3 + " " + huge + "\n");
}

TEST_F(DepsRules, NarrowColumnsCountAsThirtyFour)
{
    // Two names reach column 26 and the third would reach 37, past 34. Columns 10 and 1 would
    // break the line earlier if they were taken literally.
    deps_add_target_name(deps(), "t.o", true);
    add_deps({"dddddddddd", "eeeeeeeeee", "ffffffffff"});
    const std::string at34 = "t.o: dddddddddd eeeeeeeeee \\\n ffffffffff\n";
    EXPECT_EQ(emit(34), at34);
    EXPECT_EQ(emit(10), at34);
    EXPECT_EQ(emit(1), at34);
}

class DepsModuleRules : public DepsFixture {
protected:
    void SetUp() override
    {
        DepsFixture::SetUp();
        engine->options.deps_modules = 1;
        deps_add_target_name(deps(), "m.o", true);
        add_deps({"main.c"});
        deps_add_module_import(deps(), "N");
    }
};

TEST_F(DepsModuleRules, ProvidedModuleAndImport)
{
    // M.cmi stands beside m.o as a target of the ordinary rules and also depends on m.o by order
    // only, so a newer m.o alone does not make it out of date.
    deps_add_module_target(deps(), "M", "M.cmi", false);
    EXPECT_EQ(emit(), "m.o M.cmi: main.c\n"
                      "m.o M.cmi: N.c++m\n"
                      "M.c++m: M.cmi\n"
                      ".PHONY: M.c++m\n"
                      "M.cmi:| m.o\n"
                      "CXX_IMPORTS += N.c++m\n");
}

TEST_F(DepsModuleRules, HeaderUnitHasNoOrderOnlyRule)
{
    deps_add_module_target(deps(), "M", "M.cmi", true);
    EXPECT_EQ(emit(), "m.o M.cmi: main.c\n"
                      "m.o M.cmi: N.c++m\n"
                      "M.c++m: M.cmi\n"
                      ".PHONY: M.c++m\n"
                      "CXX_IMPORTS += N.c++m\n");
}

TEST_F(DepsModuleRules, ImportsOnlyAndModulesOff)
{
    EXPECT_EQ(emit(), "m.o: main.c\nm.o: N.c++m\nCXX_IMPORTS += N.c++m\n");
    // The import is still in the record; turning the option off leaves out every module line, and
    // M.cmi is not named as a target.
    engine->options.deps_modules = 0;
    deps_add_module_target(deps(), "M", "M.cmi", false);
    EXPECT_EQ(emit(), "m.o: main.c\n");
}

}  // namespace
