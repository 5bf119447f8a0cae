/*
 * Runs real programs through the pipeline library and checks their output, exit statuses, times,
 * temporary files and error reports. A test creates a pipeline, starts stages in order, the last
 * one usually marked final, then collects statuses and releases the pipeline. Stages are joined
 * either by temporary files, where a stage waits for the one before it, or by pipes, where they
 * run together. Releasing ends programs still running and removes temporary files unless they are
 * to be kept. The closing tests call the POSIX backend directly, below the pipeline layer.
 */
#include "support/pex.h"
#include "support/pex_backend.h"

#include "test_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// An argument vector that lives as long as the object.
class arguments {
public:
    // The pointers are taken once words_ is complete, since they lead into its strings. The
    // closing null ends the vector as the exec functions require.
    arguments(std::initializer_list<std::string> words) : words_(words)
    {
        for (auto& word : words_)
            pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// Builds the arguments for running a script with sh -c and keeps them until the program ends. The
// vector holds pointers, so a returned reference stays valid when later calls make it grow.
const arguments& shell(const char* script)
{
    static std::vector<std::unique_ptr<arguments>> kept;
    // The temporary is moved, which hands over the vectors' storage and keeps the word pointers
    // valid. The pointers in a copy would still lead into the original's strings.
    kept.push_back(std::make_unique<arguments>(arguments{"sh", "-c", script}));
    return *kept.back();
}

std::vector<int> statuses_of(pex_pipeline* pipeline, int count)
{
    // Entries start at -1, so one that the collection leaves unwritten cannot pass for a clean
    // exit.
    std::vector<int> statuses(count, -1);
    EXPECT_EQ(pex_collect_statuses(pipeline, count, statuses.data()), 1);
    return statuses;
}

// A program killed by a signal has no exit code and gives false, whatever code is asked for.
bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Owns the pipeline under test and a directory for its files. A test that releases the pipeline
// itself must set the pointer to null, or TearDown would release it again.
class Pipeline : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (pipeline != nullptr)
            pex_release(pipeline);
    }

    // Runs a stage that must start.
    void run(int flags, const char* program, const arguments& argv, const char* output = nullptr,
             const char* error = nullptr)
    {
        int error_number = -1;
        const char* message = pex_run_stage(pipeline, flags, program, argv.get(), output, error, &error_number);
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_EQ(message, nullptr) << message << ": " << std::strerror(error_number);
    }

    test_directory dir;
    pex_pipeline* pipeline = nullptr;
};

}  // namespace

TEST_F(Pipeline, TwoProgramsThroughATemporaryFile)
{
    pipeline = pex_create(0, "tov", nullptr);
    std::string output = dir.file("out");
    // The pause makes the order visible: were the second program started at once, it would find
    // the temporary file still empty.
    run(PEX_SEARCH_PATH, "sh", shell("sleep 0.2; echo done"));
    ASSERT_NE(pipeline->next_input_name, nullptr);
    // The name is copied because the pipeline replaces its own once the next stage takes the file
    // as input.
    std::string intermediate = pipeline->next_input_name;
    ASSERT_EQ(pipeline->remove_count, 1);
    EXPECT_EQ(intermediate, pipeline->remove_names[0]);
    EXPECT_NE(pipeline->remove_names[0], pipeline->next_input_name) << "each holds its own copy";
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "tr", arguments{"tr", "a-z", "A-Z"}, output.c_str());
    EXPECT_EQ(pipeline->children_waited, 1) << "the second started only after the first had ended";
    std::vector<int> statuses = statuses_of(pipeline, 2);
    EXPECT_TRUE(exited_with(statuses[0], 0));
    EXPECT_TRUE(exited_with(statuses[1], 0));
    EXPECT_EQ(read_file(output), "DONE\n");
    // Collecting statuses leaves the temporary file in place; releasing the pipeline removes it.
    EXPECT_TRUE(file_exists(intermediate));
    pex_release(pipeline);
    pipeline = nullptr;
    EXPECT_FALSE(file_exists(intermediate));
}

TEST_F(Pipeline, KeptTemporaryFilesSurvive)
{
    pipeline = pex_create(PEX_KEEP_TEMPS, "tov", nullptr);
    run(PEX_SEARCH_PATH, "sh", shell("echo kept"));
    std::string intermediate = pipeline->next_input_name;
    // With PEX_KEEP_TEMPS the file is never listed for removal, so the test deletes it at the end.
    EXPECT_EQ(pipeline->remove_count, 0);
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "cat", arguments{"cat"}, dir.file("out").c_str());
    pex_release(pipeline);
    pipeline = nullptr;
    EXPECT_EQ(read_file(intermediate), "kept\n");
    std::remove(intermediate.c_str());
}

TEST_F(Pipeline, ThreeStagesWithNamedAndSuffixedOutputs)
{
    std::string base = dir.file("base");
    pipeline = pex_create(0, "tov", base.c_str());
    {
        std::string named = dir.file("named.i");
        run(PEX_SEARCH_PATH, "sh", shell("echo one"), named.c_str());
        named.assign(named.size(), '#');  // the pipeline keeps a copy of its own
    }
    // The output name is the pipeline's base plus this suffix, here base.s, and the next stage
    // reads from it.
    run(PEX_SEARCH_PATH | PEX_OUTPUT_SUFFIX, "sed", arguments{"sed", "s/one/two/"}, ".s");
    EXPECT_STREQ(pipeline->next_input_name, (base + ".s").c_str());
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE | PEX_OUTPUT_SUFFIX, "tr", arguments{"tr", "a-z", "A-Z"}, ".out");
    std::vector<int> statuses = statuses_of(pipeline, 3);
    for (int status : statuses)
        EXPECT_TRUE(exited_with(status, 0));
    EXPECT_EQ(read_file(base + ".out"), "TWO\n");
    pex_release(pipeline);
    pipeline = nullptr;
    // Both intermediate files are removed, even the one the caller named in full; the final output
    // stays.
    EXPECT_FALSE(file_exists(dir.file("named.i")));
    EXPECT_FALSE(file_exists(base + ".s"));
    EXPECT_TRUE(file_exists(base + ".out"));
}

TEST_F(Pipeline, AFinalSuffixWithoutABaseIsTheNameItself)
{
    pipeline = pex_create(0, "tov", nullptr);
    std::string output = dir.file("plain.out");
    // With no base to extend, the text passed as a suffix is used as the complete file name.
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE | PEX_OUTPUT_SUFFIX, "sh", shell("echo suffixed"), output.c_str());
    statuses_of(pipeline, 1);
    EXPECT_EQ(read_file(output), "suffixed\n");
}

TEST_F(Pipeline, ATemporaryFileBaseGetsAUniqueName)
{
    std::string base = dir.file("stem");
    pipeline = pex_create(0, "tov", base.c_str());
    run(PEX_SEARCH_PATH, "sh", shell("echo x"));
    std::string name = pipeline->next_input_name;
    EXPECT_EQ(name.substr(0, base.size()), base);
    // Six characters are added to the base to make the name unique.
    EXPECT_EQ(name.size(), base.size() + 6);
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "cat", arguments{"cat"}, dir.file("out").c_str());
    EXPECT_EQ(statuses_of(pipeline, 2).size(), 2u);
    EXPECT_EQ(read_file(dir.file("out")), "x\n");
}

TEST_F(Pipeline, PipesRunTheProgramsTogether)
{
    pipeline = pex_create(PEX_USE_PIPES, "tov", nullptr);
    // The read end meant for the second program gets the lowest free number.
    int lowest = dup(0);
    // dup returned the lowest free number, and closing it frees that number for the pipe the next
    // stage creates.
    close(lowest);
    // The first program looks for the read end among its own descriptors. If it held a copy, it
    // would not be told when the real reader goes away. The second program turns the answer into
    // capitals, hence "CLOSED" below.
    std::string probe = "[ -e /proc/self/fd/" + std::to_string(lowest) + " ] && echo leaked || echo closed";
    run(PEX_SEARCH_PATH, "sh", shell(probe.c_str()));
    EXPECT_EQ(pipeline->next_input, lowest);
    EXPECT_EQ(pipeline->next_input_name, nullptr);
    // With pipes nothing is waited for between stages; waiting could block forever once a writer
    // fills the pipe with nobody reading.
    EXPECT_EQ(pipeline->children_waited, 0);
    std::string output = dir.file("out");
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "tr", arguments{"tr", "a-z", "A-Z"}, output.c_str());
    std::vector<int> statuses = statuses_of(pipeline, 2);
    EXPECT_TRUE(exited_with(statuses[0], 0));
    EXPECT_EQ(read_file(output), "CLOSED\n");
    EXPECT_EQ(fcntl(lowest, F_GETFD), -1) << "the parent closed its copy of the read end";
}

TEST_F(Pipeline, UsageErrorsStartNothing)
{
    pipeline = pex_create(0, "tov", nullptr);
    int error_number = -1;
    // The temporary argument vector lasts until the end of the full expression, so it outlives the
    // call.
    const char* message = pex_run_stage(pipeline, PEX_SEARCH_PATH | PEX_STDERR_TO_PIPE, "true", arguments{"true"}.get(),
                                        nullptr, dir.file("err").c_str(), &error_number);
    EXPECT_STREQ(message, "both ERRNAME and PEX_STDERR_TO_PIPE specified.");
    // An error number of 0 marks a misuse of the interface, as opposed to a failed system call.
    EXPECT_EQ(error_number, 0);
    EXPECT_EQ(pipeline->child_count, 0);

    // The final flag completes the pipeline, so the next attempt is refused and child_count stays
    // at 1.
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "true", arguments{"true"});
    error_number = -1;
    message =
        pex_run_stage(pipeline, PEX_SEARCH_PATH, "true", arguments{"true"}.get(), nullptr, nullptr, &error_number);
    EXPECT_STREQ(message, "pipeline already complete");
    EXPECT_EQ(error_number, 0);
    EXPECT_EQ(pipeline->child_count, 1);
}

TEST_F(Pipeline, AnErrorPipeOnlyForTheLastProgram)
{
    pipeline = pex_create(PEX_USE_PIPES, "tov", nullptr);
    // The error pipe is meant for the caller to read once the last program has started, so adding
    // another stage behind this one is refused.
    run(PEX_SEARCH_PATH | PEX_STDERR_TO_PIPE, "sh", shell("echo oops >&2"));
    int error_number = -1;
    const char* message = pex_run_stage(pipeline, PEX_SEARCH_PATH | PEX_FINAL_STAGE, "cat", arguments{"cat"}.get(),
                                        dir.file("o").c_str(), nullptr, &error_number);
    EXPECT_STREQ(message, "PEX_STDERR_TO_PIPE used in the middle of pipeline");
    EXPECT_EQ(error_number, 0);
}

TEST_F(Pipeline, StatusesTimesAndZeroFilling)
{
    pipeline = pex_create(PEX_RECORD_TIMES, "tov", nullptr);
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "sh", shell("exit 3"));
    // One program but four slots: the entries past the last program are set to 0, replacing the -1
    // they started with.
    std::vector<int> statuses = statuses_of(pipeline, 4);
    EXPECT_TRUE(exited_with(statuses[0], 3));
    EXPECT_EQ(statuses[1], 0);
    EXPECT_EQ(statuses[3], 0);
    // The nines show that the unused second entry really is cleared.
    std::vector<pex_child_times> times(2, pex_child_times{9, 9, 9, 9});
    EXPECT_EQ(pex_collect_times(pipeline, 2, times.data()), 1);
    // Whole seconds are kept separately, so the microseconds stay below one million.
    EXPECT_LT(times[0].user_microseconds, 1000000u);
    EXPECT_EQ(times[1].user_seconds, 0u);
    EXPECT_EQ(times[1].system_microseconds, 0u);

    pex_pipeline* untimed = pex_create(0, "tov", nullptr);
    int error_number;
    EXPECT_EQ(pex_run_stage(untimed, PEX_SEARCH_PATH | PEX_FINAL_STAGE, "true", arguments{"true"}.get(), nullptr,
                            nullptr, &error_number),
              nullptr);
    // Times are available only if the pipeline was created with PEX_RECORD_TIMES; otherwise the
    // call returns 0.
    EXPECT_EQ(pex_collect_times(untimed, 1, times.data()), 0);
    pex_release(untimed);
}

// A program started after statuses were collected is waited for by the
// next collection, whose vector then holds its status too.
TEST_F(Pipeline, ACollectionAfterALaterStageWaitsForIt)
{
    pipeline = pex_create(PEX_USE_PIPES | PEX_RECORD_TIMES, "tov", nullptr);
    run(PEX_SEARCH_PATH, "sh", shell("echo first; exit 2"));
    // The short line fits into the pipe's buffer, so the first program can end, and be waited for,
    // before anything reads it.
    EXPECT_TRUE(exited_with(statuses_of(pipeline, 1)[0], 2));
    std::string output = dir.file("out");
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "sh", shell("cat; exit 5"), output.c_str());
    std::vector<int> statuses = statuses_of(pipeline, 3);
    // The status from the first collection is kept and reported again next to the new one.
    EXPECT_TRUE(exited_with(statuses[0], 2));
    EXPECT_TRUE(exited_with(statuses[1], 5));
    EXPECT_EQ(statuses[2], 0);
    std::vector<pex_child_times> times(2);
    EXPECT_EQ(pex_collect_times(pipeline, 2, times.data()), 1);
    EXPECT_EQ(read_file(output), "first\n");
}

TEST_F(Pipeline, ReleaseTerminatesProgramsStillRunning)
{
    pipeline = pex_create(0, "tov", nullptr);
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "sleep", arguments{"sleep", "30"});
    // The limit of 10 seconds is far below the 30 the program would sleep, so a release that
    // merely waited would fail.
    auto start = std::chrono::steady_clock::now();
    pex_release(pipeline);
    pipeline = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(Pipeline, AMissingProgramIsReportedByTheParent)
{
    pipeline = pex_create(0, "tov", nullptr);
    std::string errors = dir.file("errors");
    int error_number = 0;
    const char* message =
        pex_run_stage(pipeline, PEX_SEARCH_PATH | PEX_FINAL_STAGE, "no-such-program-here",
                      arguments{"no-such-program-here"}.get(), nullptr, errors.c_str(), &error_number);
    // The exec fails in the child, yet the parent receives the name of the failing call and its
    // error number.
    EXPECT_STREQ(message, "execvp");
    EXPECT_EQ(error_number, ENOENT);
    EXPECT_EQ(read_file(errors), "") << "the child printed nothing";
    EXPECT_EQ(pipeline->child_count, 0);
    // With WNOHANG, a running child would give 0 and an ended one its process id. -1 means there
    // are no children, so the failed one has been waited for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child is left behind";

    pex_pipeline* direct = pex_create(0, "tov", nullptr);
    // Without PEX_SEARCH_PATH the program is started by its path alone, and the report names execv
    // instead of execvp.
    message = pex_run_stage(direct, PEX_FINAL_STAGE, "/no/such/program", arguments{"x"}.get(), nullptr, nullptr,
                            &error_number);
    EXPECT_STREQ(message, "execv");
    EXPECT_EQ(error_number, ENOENT);
    pex_release(direct);
}

TEST_F(Pipeline, StandardErrorIntoStandardOutput)
{
    pipeline = pex_create(0, "tov", nullptr);
    std::string output = dir.file("both");
    // Both streams share one open file and its position, so the lines land in the order written
    // and neither overwrites the other.
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE | PEX_STDERR_INTO_STDOUT, "sh", shell("echo out; echo err >&2"),
        output.c_str());
    statuses_of(pipeline, 1);
    EXPECT_EQ(read_file(output), "out\nerr\n");
}

TEST_F(Pipeline, ErrorFilesAndAppending)
{
    pipeline = pex_create(0, "tov", nullptr);
    std::string output = dir.write("out", "old-out\n");
    std::string errors = dir.write("err", "old-err\n");
    // Both files already hold a line, which has to survive in front of the new one.
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE | PEX_APPEND_STDOUT | PEX_APPEND_STDERR, "sh",
        shell("echo out; echo err >&2"), output.c_str(), errors.c_str());
    statuses_of(pipeline, 1);
    EXPECT_EQ(read_file(output), "old-out\nout\n");
    EXPECT_EQ(read_file(errors), "old-err\nerr\n");
}

TEST_F(Pipeline, UnopenableFilesAreReported)
{
    pipeline = pex_create(0, "tov", nullptr);
    int error_number = 0;
    const char* message = pex_run_stage(pipeline, PEX_SEARCH_PATH | PEX_FINAL_STAGE, "true", arguments{"true"}.get(),
                                        dir.file("missing/out").c_str(), nullptr, &error_number);
    // The message names the step that failed. The wording is the same for an output file the
    // caller named.
    EXPECT_STREQ(message, "open temporary output file");
    EXPECT_EQ(error_number, ENOENT);

    pex_pipeline* second = pex_create(0, "tov", nullptr);
    message = pex_run_stage(second, PEX_SEARCH_PATH | PEX_FINAL_STAGE, "true", arguments{"true"}.get(), nullptr,
                            dir.file("missing/err").c_str(), &error_number);
    EXPECT_STREQ(message, "open error file");
    EXPECT_EQ(error_number, ENOENT);
    pex_release(second);
}

TEST_F(Pipeline, ReadingTheLastOutputAndErrors)
{
    pipeline = pex_create(PEX_USE_PIPES, "tov", nullptr);
    // The stage is not marked final, so its output stays with the pipeline for the parent to read.
    run(PEX_SEARCH_PATH | PEX_STDERR_TO_PIPE, "sh", shell("echo piped; echo complaint >&2"));
    std::FILE* output = pex_read_output_stream(pipeline, 0);
    std::FILE* errors = pex_read_error_stream(pipeline, 0);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(errors, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, output), nullptr);
    EXPECT_STREQ(line, "piped\n");
    ASSERT_NE(std::fgets(line, sizeof line, errors), nullptr);
    EXPECT_STREQ(line, "complaint\n");
    // Each stream is handed out once; a second request gives null.
    EXPECT_EQ(pex_read_output_stream(pipeline, 0), nullptr);
    EXPECT_EQ(pex_read_error_stream(pipeline, 0), nullptr);
}

TEST_F(Pipeline, ReadingTheLastOutputFromAFile)
{
    pipeline = pex_create(0, "tov", nullptr);
    run(PEX_SEARCH_PATH, "sh", shell("echo from-file"));
    std::string intermediate = pipeline->next_input_name;
    // The test does not wait for the program itself, so this call must not hand over the file
    // before the line is in it.
    std::FILE* output = pex_read_output_stream(pipeline, 0);
    ASSERT_NE(output, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, output), nullptr);
    EXPECT_STREQ(line, "from-file\n");
    pex_release(pipeline);
    pipeline = nullptr;
    EXPECT_FALSE(file_exists(intermediate));
}

TEST_F(Pipeline, InputFileForTheFirstProgram)
{
    pipeline = pex_create(0, "tov", nullptr);
    std::FILE* input = pex_open_input_file(pipeline, 0, nullptr);
    ASSERT_NE(input, nullptr);
    std::string name = pipeline->next_input_name;
    // The test never closes this stream, so the text is still buffered here. The pipeline has to
    // write it out before the first program reads the file.
    std::fputs("lower\n", input);
    errno = 0;
    // The first program has one input, so a second request is refused with EINVAL.
    EXPECT_EQ(pex_open_input_file(pipeline, 0, nullptr), nullptr);
    EXPECT_EQ(errno, EINVAL);
    std::string output = dir.file("out");
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "tr", arguments{"tr", "a-z", "A-Z"}, output.c_str());
    statuses_of(pipeline, 1);
    EXPECT_EQ(read_file(output), "LOWER\n");
    pex_release(pipeline);
    pipeline = nullptr;
    EXPECT_FALSE(file_exists(name));
}

TEST_F(Pipeline, InputPipeForTheFirstProgram)
{
    pipeline = pex_create(0, "tov", nullptr);
    errno = 0;
    EXPECT_EQ(pex_open_input_pipe(pipeline, 0), nullptr) << "needs pipes";
    EXPECT_EQ(errno, EINVAL);
    // The member is assigned again right away, so TearDown sees the second pipeline and not the
    // released one.
    pex_release(pipeline);

    pipeline = pex_create(PEX_USE_PIPES, "tov", nullptr);
    std::FILE* input = pex_open_input_pipe(pipeline, 0);
    ASSERT_NE(input, nullptr);
    std::string output = dir.file("out");
    run(PEX_SEARCH_PATH | PEX_FINAL_STAGE, "tr", arguments{"tr", "a-z", "A-Z"}, output.c_str());
    std::fputs("streamed\n", input);
    // tr reads until the end of its input, so the pipe must be closed before statuses are
    // collected, or the wait would never end.
    std::fclose(input);
    statuses_of(pipeline, 1);
    EXPECT_EQ(read_file(output), "STREAMED\n");
}

TEST_F(Pipeline, AnEnvironmentOfItsOwn)
{
    pipeline = pex_create(0, "tov", nullptr);
    std::string output = dir.file("out");
    std::string path = std::string("PATH=") + std::getenv("PATH");
    // The list replaces the whole environment, so PATH is carried over by hand. The strings must
    // last through the call.
    char* environment[] = {const_cast<char*>("GREETING=hello"), path.data(), nullptr};
    char** before = environ;
    int error_number;
    const char* message = pex_run_stage_with_environment(pipeline, PEX_SEARCH_PATH | PEX_FINAL_STAGE, "sh",
                                                         shell("echo ${GREETING:-none}").get(), environment,
                                                         output.c_str(), nullptr, &error_number);
    ASSERT_EQ(message, nullptr);
    // A child started with vfork shares the parent's memory, so a replaced environ would show up
    // here if it were not put back.
    EXPECT_EQ(environ, before);
    EXPECT_EQ(std::getenv("GREETING"), nullptr);
    statuses_of(pipeline, 1);
    EXPECT_EQ(read_file(output), "hello\n");
}

TEST(PosixBackend, MovesDescriptorsOntoTheStandardOnes)
{
    test_directory dir;
    std::string output = dir.file("out");
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out, 0);
    int spare = open("/dev/null", O_RDONLY);
    ASSERT_GE(spare, 0);
    pex_pipeline* pipeline = pex_create(0, "tov", nullptr);
    const char* message = nullptr;
    int error_number = 0;
    // The script reports on the original numbers inside the child. The output descriptor should be
    // gone once it has become standard output, so "still-open" must not appear, and the spare one
    // should be closed.
    std::string script = "echo out; [ -e /proc/self/fd/" + std::to_string(out) +
                         " ] && echo still-open; [ -e /proc/self/fd/" + std::to_string(spare) +
                         " ] || echo closed-spare";
    // Standard input and error are passed as 0 and 2, already in place; only the output descriptor
    // has to move.
    pid_t pid = pex_posix_backend.start_child(pipeline, PEX_SEARCH_PATH, "sh", shell(script.c_str()).get(), nullptr, 0,
                                              out, 2, spare, &message, &error_number);
    ASSERT_GT(pid, 0) << message;
    EXPECT_EQ(fcntl(out, F_GETFD), -1) << "the parent closed the output descriptor";
    EXPECT_NE(fcntl(spare, F_GETFD), -1) << "the descriptor to close is closed only in the child";
    int status = -1;
    pex_child_times times{};
    EXPECT_EQ(pex_posix_backend.wait(pipeline, pid, &status, &times, 0, &message, &error_number), 0);
    EXPECT_TRUE(exited_with(status, 0));
    EXPECT_EQ(read_file(output), "out\nclosed-spare\n");
    // The process has already been waited for, so a second wait finds no such child and reports
    // ECHILD. Null is accepted for the times.
    EXPECT_EQ(pex_posix_backend.wait(pipeline, pid, &status, nullptr, 0, &message, &error_number), -1);
    EXPECT_STREQ(message, "wait");
    EXPECT_EQ(error_number, ECHILD);
    close(spare);
    pex_release(pipeline);
}

TEST(PosixBackend, WaitingWhenDoneTerminatesTheChild)
{
    pex_pipeline* pipeline = pex_create(0, "tov", nullptr);
    const char* message = nullptr;
    int error_number = 0;
    pid_t pid = pex_posix_backend.start_child(pipeline, PEX_SEARCH_PATH, "sleep", arguments{"sleep", "30"}.get(),
                                              nullptr, 0, 1, 2, -1, &message, &error_number);
    ASSERT_GT(pid, 0);
    int status = 0;
    // The 1 says the caller is done with the child: it is sent SIGTERM before the wait, which
    // would otherwise last 30 seconds.
    EXPECT_EQ(pex_posix_backend.wait(pipeline, pid, &status, nullptr, 1, &message, &error_number), 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    pex_release(pipeline);
}

namespace {

// In a child without the right to start processes: the start must fail
// with "vfork" after pauses of 1, 2, 4 and 8 seconds.
[[noreturn]] void start_without_processes()
{
    rlimit none{};
    // Both the soft and the hard limit become 0. An unprivileged process cannot raise a hard limit
    // again, so this has to happen in a child of the test.
    if (setrlimit(RLIMIT_NPROC, &none) != 0)
        std::exit(2);
    pex_pipeline* pipeline = pex_create(0, "tov", nullptr);
    const char* message = nullptr;
    int error_number = 0;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = pex_posix_backend.start_child(pipeline, PEX_SEARCH_PATH, "true", arguments{"true"}.get(), nullptr, 0, 1,
                                              2, -1, &message, &error_number);
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    // The pauses add up to 15 seconds; 14 leaves room for rounding down to whole seconds. A
    // further pause of 16 would bring the total to 31 and break the upper limit.
    bool ok = pid == -1 && message != nullptr && std::strcmp(message, "vfork") == 0 && error_number == EAGAIN &&
              seconds.count() >= 14 && seconds.count() < 30;
    std::exit(ok ? 0 : 1);
}

}  // namespace

// Root is exempt from the process limit, so this runs as an unprivileged
// user (see the permission test); as root it is skipped.
TEST(PosixBackendUnprivileged, VforkIsRetriedWithGrowingPauses)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "needs an unprivileged user";
    // The whole check runs in the child, and exit status 0 reports that each condition held.
    EXPECT_EXIT(start_without_processes(), ::testing::ExitedWithCode(0), "");
}
