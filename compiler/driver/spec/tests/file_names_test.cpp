// Temporary and kept names, input and output lists, response files.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/input_files.h"
#include "spec/child_arguments.h"
#include "spec/file_name_directives.h"
#include "spec_test_support.h"

namespace {

using FileNames = SpecTest;

std::string read_file(const std::string& name)
{
    std::ifstream stream(name);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

TEST_F(FileNames, TemporaryNamesShareOrDiffer)
{
    select_input_file("foo.c");
    expand("%g.s %g.s %u.s %u.s %U.s %g.i");
    std::vector<std::string> names = arguments();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], names[1]);
    EXPECT_NE(names[2], names[3]);
    EXPECT_NE(names[0], names[2]);
    EXPECT_EQ(names[3], names[4]);
    EXPECT_NE(names[0], names[5]);
    EXPECT_EQ(names[0].substr(names[0].size() - 2), ".s");
    EXPECT_EQ(access(names[0].c_str(), F_OK), 0);
    remove_temp_files();
    EXPECT_NE(access(names[0].c_str(), F_OK), 0) << "temporaries are removed";
}

TEST_F(FileNames, ObjectSuffixAfterATemporary)
{
    expand("%u%O");
    std::string name = arguments().at(0);
    EXPECT_EQ(name.substr(name.size() - 2), ".o");
}

TEST_F(FileNames, DiscardedOutputGoesToDevNull) { EXPECT_EQ(expand("-o %j"), "-o,/dev/null"); }

TEST_F(FileNames, PipesReplaceTheTemporary)
{
    driver_options->x_pipe = 1;
    EXPECT_EQ(expand("-o %|.s |"), "-o,-,|");
    EXPECT_EQ(expand("as %m.s%O x"), "as,x");
}

TEST_F(FileNames, OutputMarkedByW)
{
    const char** outputs = set_compiler_outputs({nullptr, nullptr});
    select_input_file("dir/foo.c");
    EXPECT_EQ(expand("%w%b%O"), "foo.o");
    EXPECT_STREQ(outputs[0], "foo.o");
}

TEST_F(FileNames, SaveTempsKeepsIntermediateNames)
{
    run_state.save_temps_mode = SAVE_TEMPS_CWD;
    select_input_file("dir/foo.c");
    EXPECT_EQ(expand("%b.i %g.i"), "foo.i,foo.i");
}

TEST_F(FileNames, SaveTempsNeverNamesTheInput)
{
    run_state.save_temps_mode = SAVE_TEMPS_CWD;
    select_input_file("foo.i");
    std::string name = expand("%g.i");
    EXPECT_NE(name, "foo.i");
    EXPECT_EQ(name.substr(name.size() - 2), ".i");
}

TEST_F(FileNames, SaveTempsComparesFileIdentity)
{
    char dir[] = "/tmp/tov-spec-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string input = std::string(dir) + "/foo.i";
    std::fclose(std::fopen(input.c_str(), "w"));
    std::string other_spelling = std::string(dir) + "/./foo.i";
    run_state.save_temps_mode = SAVE_TEMPS_CWD;
    std::string dump_dir = std::string(dir) + "/./";
    run_state.dump_dir = strdup(dump_dir.c_str());
    select_input_file(input.c_str());
    std::string name = expand("%g.i");
    EXPECT_NE(name, other_spelling) << "same device and inode";
    unlink(input.c_str());
    rmdir(dir);
}

TEST_F(FileNames, InputSuffixes)
{
    struct {
        const char* name;
        const char* suffix;
        std::size_t base;
    } cases[] = {{"a/b.c", "c", 1}, {"noext", "", 5}, {".profile", "", 8}, {"x.tar.gz", "gz", 5}, {"d.x/y", "", 1}};
    for (const auto& c : cases) {
        select_input_file(c.name);
        EXPECT_STREQ(spec_state.input_suffix, c.suffix) << c.name;
        EXPECT_EQ(spec_state.basename_length, c.base) << c.name;
    }
}

TEST_F(FileNames, OutputsAsSeparateArguments)
{
    set_compiler_outputs({"a.o", nullptr, "b.o"});
    input_files.count = 3;
    EXPECT_EQ(expand("%o"), "a.o,b.o");
    input_files.count = 0;
}

TEST_F(FileNames, OutputsInAResponseFile)
{
    set_compiler_outputs({"a.o", "b c.o"});
    run_state.response_files_used = true;
    input_files.count = 2;
    std::vector<std::string> result = (expand("%o"), arguments());
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0][0], '@');
    EXPECT_EQ(read_file(result[0].substr(1)), "a.o\nb\\ c.o\n");
    input_files.count = 0;
}

TEST_F(FileNames, EmptyResponseGroupWritesNothing)
{
    run_state.response_files_used = true;
    EXPECT_EQ(expand("%@{L*}"), "");
}

TEST_F(FileNames, KeptResponseFileNames)
{
    run_state.response_files_used = true;
    run_state.save_temps_mode = SAVE_TEMPS_CWD;
    run_state.dump_base = strdup("/tmp/tov-spec-rsp");
    add_switch("-L", {"one"});
    EXPECT_EQ(expand("%@{L*}"), "@/tmp/tov-spec-rsp.args.0");
    EXPECT_EQ(expand("%@{L*}"), "@/tmp/tov-spec-rsp.args.1");
    unlink("/tmp/tov-spec-rsp.args.0");
    unlink("/tmp/tov-spec-rsp.args.1");
    reset_response_file_counter();
    run_state.dump_base = nullptr;
    run_state.dump_dir = nullptr;
    chdir("/tmp");
    EXPECT_EQ(expand("%@{L*}"), "@a.args.0");
    unlink("/tmp/a.args.0");
}

TEST_F(FileNames, JoinedArgumentRegistersItsPath)
{
    char path[] = "/tmp/tov-spec-joined-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    push_argument(strdup((std::string("-fprofile-use=") + path).c_str()), true, false);
    remove_temp_files();
    EXPECT_NE(access(path, F_OK), 0);
}

TEST_F(FileNames, TemporaryOfAnUnfinishedArgumentIsStillRemoved)
{
    EXPECT_EQ(expand("%Tmissing%g.ld"), "");
    EXPECT_EQ(errors(), 1) << "no such linker script";
    ASSERT_NE(spec_state.temp_names, nullptr);
    std::string name = spec_state.temp_names->file_name;
    EXPECT_EQ(access(name.c_str(), F_OK), 0);
    remove_temp_files();
    EXPECT_NE(access(name.c_str(), F_OK), 0);
}

TEST_F(FileNames, NestedResponseGroupIsFatal)
{
    run_state.response_files_used = true;
    add_switch("-L", {"one"});
    EXPECT_EXIT(expand("%@{L*:%o}"), ::testing::ExitedWithCode(1), "cannot open nested response file");
}

}  // namespace
