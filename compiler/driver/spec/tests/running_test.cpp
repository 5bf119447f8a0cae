// Exported variables, the jobserver client, the command echo, -wrapper,
// the temporary-file lists and self specs.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "spec/compile_inputs.h"
#include "spec/crash_reproducer.h"
#include "spec/execute.h"
#include "spec/exported_variables.h"
#include "spec/jobserver_client.h"
#include "spec/self_specs.h"
#include "spec_test_support.h"

namespace {

using ExportedVariables = SpecTest;

std::string option_list() { return std::getenv("COLLECT_TOV_OPTIONS"); }

TEST_F(ExportedVariables, OptionListQuotesEverySwitch)
{
    export_option_list();
    EXPECT_EQ(option_list(), "");
    add_switch("-Dx=it's");
    add_switch("-o", {"a b"});
    export_option_list();
    EXPECT_EQ(option_list(), "'-Dx=it'\\''s' '-o' 'a b'");
}

TEST_F(ExportedVariables, SuppressedSwitchesLeaveTheirBlank)
{
    add_switch("-a");
    add_switch("-b");
    add_switch("-c");
    expand("%<b");
    export_option_list();
    EXPECT_EQ(option_list(), "'-a'  '-c'");
    expand("%>c %<a");
    export_option_list();
    EXPECT_EQ(option_list(), "  '-c'");
}

TEST_F(ExportedVariables, DumpDirFollowsTheSwitches)
{
    char dir[] = "out'dir/";
    run_state.dump_dir = dir;
    export_option_list();
    EXPECT_EQ(option_list(), "'-dumpdir' 'out'\\''dir/'");
    add_switch("-c");
    export_option_list();
    EXPECT_EQ(option_list(), "'-c' '-dumpdir' 'out'\\''dir/'");
}

TEST_F(ExportedVariables, AssemblerOptionsHaveTheirQuotesEscaped)
{
    run_state.assembler_options.push(strdup("-x"));
    run_state.assembler_options.push(strdup("--defsym=a='b'"));
    export_assembler_options();
    EXPECT_STREQ(std::getenv("COLLECT_AS_OPTIONS"), "'-x' '--defsym=a='\\''b'\\'''");
}

TEST_F(ExportedVariables, JobserverFromMakeflags)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string flags = "-j4 --jobserver-auth=" + std::to_string(fds[0]) + "," + std::to_string(fds[1]);
    setenv("MAKEFLAGS", flags.c_str(), 1);
    jobserver_client open_pipe;
    EXPECT_TRUE(open_pipe.active);
    EXPECT_EQ(open_pipe.read_fd, fds[0]);
    EXPECT_TRUE(open_pipe.error_message.empty());
    open_pipe.return_token();
    EXPECT_TRUE(open_pipe.get_token());
    close(fds[0]);
    close(fds[1]);

    setenv("MAKEFLAGS", "--jobserver-auth=fifo:/tmp/fifo1 -j8", 1);
    jobserver_client fifo;
    EXPECT_TRUE(fifo.active);
    EXPECT_EQ(fifo.fifo_path, "/tmp/fifo1");

    setenv("MAKEFLAGS", "k --jobserver-auth=200,201 -j", 1);
    jobserver_client closed;
    EXPECT_FALSE(closed.active);
    EXPECT_EQ(closed.makeflags_without_jobserver, "MAKEFLAGS=k  -j");
    EXPECT_EQ(closed.error_message, "jobserver is not available: cannot access %<--jobserver-auth=%> file descriptors");

    setenv("MAKEFLAGS", "--jobserver-auth=fifo:/x --jobserver-auth=0,1", 1);
    jobserver_client last_counts;
    EXPECT_FALSE(last_counts.active);

    setenv("MAKEFLAGS", "-j", 1);
    EXPECT_EQ(jobserver_client().error_message,
              "jobserver is not available: %<--jobserver-auth=%> is not present in %<MAKEFLAGS%>");
    unsetenv("MAKEFLAGS");
    EXPECT_EQ(jobserver_client().error_message,
              "jobserver is not available: %<MAKEFLAGS%> environment variable is unset");
}

TEST_F(ExportedVariables, EmptyFifoHasNoToken)
{
    char dir[] = "/tmp/tov-fifo-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    setenv("MAKEFLAGS", ("--jobserver-auth=fifo:" + path).c_str(), 1);
    jobserver_client client;
    client.open_fifo();
    EXPECT_TRUE(client.connected);
    EXPECT_FALSE(client.get_token());
    client.return_token();
    EXPECT_TRUE(client.get_token());
    client.disconnect();
    unsetenv("MAKEFLAGS");
    unlink(path.c_str());
    rmdir(dir);
}

std::string echoed(const char* argument, bool quoted)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&text, &size);
    write_echoed_argument(stream, argument, quoted);
    std::fclose(stream);
    std::string result = text;
    std::free(text);
    return result;
}

TEST(CommandEcho, QuotingOfTheDryRun)
{
    EXPECT_EQ(echoed("-quiet", true), " -quiet");
    EXPECT_EQ(echoed("a b.c", true), " \"a b.c\"");
    EXPECT_EQ(echoed("", true), " \"\"");
    EXPECT_EQ(echoed("$HOME", true), " \"\\$HOME\"");
    EXPECT_EQ(echoed("`id`", true), " \"\\`id\\`\"");
    EXPECT_EQ(echoed("a\"b\\c", true), " \"a\\\"b\\\\c\"");
    EXPECT_EQ(echoed("x;rm", true), " \"x;rm\"");
    EXPECT_EQ(echoed("a b", false), " a b");
    EXPECT_EQ(echoed("", false), " \"\"");
}

using DryRun = SpecTest;

TEST_F(DryRun, SeparatorsWithoutAProgramAreDropped)
{
    run_state.verbose = 1;
    run_state.verbose_only = 1;
    struct {
        const char* spec;
        const char* echo;
    } cases[] = {{"| |", ""}, {"first | | second |", " first |\n second\n"}, {"| only", " only\n"}};
    for (const auto& c : cases) {
        expand(c.spec);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(execute(), 0) << c.spec;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.echo) << c.spec;
    }
    run_state.verbose = 0;
    run_state.verbose_only = 0;
}

using Wrapper = SpecTest;

TEST_F(Wrapper, PiecesGoInFront)
{
    const struct {
        const char* spec;
        const char* wrapper;
        std::vector<std::string> expected;
    } cases[] = {
        {"prog arg", "valgrind,--leak-check=full", {"valgrind", "--leak-check=full", "prog", "arg"}},
        {"prog", "a,,b", {"a", "b", "prog"}},
        {"prog", "a,", {"a", "", "prog"}},
    };
    for (const auto& c : cases) {
        expand(c.spec);
        char* pieces = insert_wrapper(c.wrapper);
        EXPECT_EQ(arguments(), c.expected) << c.wrapper;
        std::free(pieces);
    }
}

class TempFiles : public SpecTest {
protected:
    std::string make_file(const char* name)
    {
        std::string path = std::string(dir_) + "/" + name;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        close(fd);
        return path;
    }
    bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    void SetUp() override
    {
        SpecTest::SetUp();
        ASSERT_NE(mkdtemp(dir_), nullptr);
    }
    void TearDown() override
    {
        SpecTest::TearDown();
        std::string command = std::string("rm -rf ") + dir_;
        std::system(command.c_str());
    }
    char dir_[32] = "/tmp/tov-temps-XXXXXX";
};

TEST_F(TempFiles, ListsRemoveWhatTheyHold)
{
    std::string always = make_file("always");
    std::string failure = make_file("failure");
    std::string both = make_file("both");
    register_temp_file(always.c_str(), true, false);
    register_temp_file(always.c_str(), true, false);
    register_temp_file(failure.c_str(), false, true);
    register_temp_file(both.c_str(), true, true);
    register_temp_file((std::string(dir_) + "/never-made").c_str(), true, false);
    register_temp_file(dir_, true, false);
    remove_failure_files();
    EXPECT_TRUE(exists(always));
    EXPECT_FALSE(exists(failure));
    EXPECT_FALSE(exists(both));
    remove_temp_files();
    EXPECT_FALSE(exists(always));
    EXPECT_TRUE(exists(dir_)) << "only regular files are removed";
}

TEST_F(TempFiles, ForgottenFailureFilesStay)
{
    std::string output = make_file("out.o");
    register_temp_file(output.c_str(), false, true);
    forget_failure_files();
    remove_failure_files();
    EXPECT_TRUE(exists(output));
}

TEST_F(TempFiles, FatalSignalRemovesBothListsAndReraises)
{
    std::string always = make_file("always");
    std::string failure = make_file("failure");
    EXPECT_EXIT(
        {
            register_temp_file(always.c_str(), true, false);
            register_temp_file(failure.c_str(), false, true);
            std::signal(SIGTERM, on_fatal_signal);
            raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_FALSE(exists(always));
    EXPECT_FALSE(exists(failure));
}

TEST_F(TempFiles, IdenticalFiles)
{
    std::string a = make_file("a");
    std::string b = make_file("b");
    EXPECT_TRUE(files_identical(a.c_str(), b.c_str())) << "two empty files";
    EXPECT_FALSE(files_identical(a.c_str(), (std::string(dir_) + "/missing").c_str()));
    std::FILE* stream = std::fopen(a.c_str(), "w");
    std::string big(10000, 'x');
    std::fputs(big.c_str(), stream);
    std::fclose(stream);
    stream = std::fopen(b.c_str(), "w");
    big[9000] = 'y';
    std::fputs(big.c_str(), stream);
    std::fclose(stream);
    EXPECT_FALSE(files_identical(a.c_str(), b.c_str()));
    EXPECT_TRUE(files_identical(a.c_str(), a.c_str()));
}

using SelfSpecs = SpecTest;

TEST_F(SelfSpecs, ProducedOptionsBecomeSwitches)
{
    add_switch("-march=native");
    apply_self_spec("%{march=native:%<march=native -march=armv8.2-a}");
    ASSERT_EQ(current_switches->count, 2u);
    EXPECT_STREQ(current_switches->entries[1].name, "march=armv8.2-a");
    EXPECT_EQ(expand("%{march=*:%*}"), "armv8.2-a");
}

TEST_F(SelfSpecs, ConfigureDefaultOnlyWithoutTheUsersChoice)
{
    expand_configure_default("arch", "%{!march=*:%{!mcpu=*:-march=%(VALUE)}}");
    ASSERT_EQ(current_switches->count, 1u);
    EXPECT_STREQ(current_switches->entries[0].name, "march=armv8-a");
    clear_switch_table(current_switches);
    add_switch("-mcpu=cortex-a53");
    expand_configure_default("arch", "%{!march=*:%{!mcpu=*:-march=%(VALUE)}}");
    expand_configure_default("cpu", "%{!march=*:%{!mcpu=*:-mcpu=%(VALUE)}}");
    EXPECT_EQ(current_switches->count, 1u);
}

TEST_F(SelfSpecs, ConfigureTimeOptions)
{
    std::vector<std::string> names;
    driver_get_configure_time_options(
        [](const char* name, void* data) { static_cast<std::vector<std::string>*>(data)->push_back(name); }, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"march=armv8-a"}));
}

TEST_F(SelfSpecs, FileNamesAreFatal)
{
    EXPECT_EXIT(apply_self_spec("file.c"), ::testing::ExitedWithCode(1), "does not start with");
    EXPECT_EXIT(apply_self_spec("-"), ::testing::ExitedWithCode(1), "spec-generated switch is just");
}

}  // namespace

namespace {

class DumpComparison : public TempFiles {
protected:
    std::string write(const char* name, const std::string& text)
    {
        std::string path = make_file(name);
        std::FILE* stream = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), stream);
        std::fclose(stream);
        return path;
    }
};

TEST_F(DumpComparison, SameAndDifferentDumps)
{
    std::string a = write("a.gkd", "insns\n");
    std::string b = write("b.gkd", "insns\n");
    std::string c = write("c.gkd", "other\n");
    std::string d = write("d.gkd", "longer text\n");
    std::string e1 = write("e1.gkd", "");
    std::string e2 = write("e2.gkd", "");
    EXPECT_FALSE(compare_debug_dumps_differ(a.c_str(), b.c_str()));
    EXPECT_TRUE(compare_debug_dumps_differ(a.c_str(), c.c_str()));
    EXPECT_TRUE(compare_debug_dumps_differ(a.c_str(), d.c_str()));
    EXPECT_FALSE(compare_debug_dumps_differ(e1.c_str(), e2.c_str())) << "empty dumps are compared by reading";
    EXPECT_TRUE(compare_debug_dumps_differ(a.c_str(), (std::string(dir_) + "/missing").c_str()));
    EXPECT_EQ(errors(), 3);
}

}  // namespace
