// The public operations on this test program itself.
#include <errno.h>
#include <signal.h>
#include <ucontext.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "sanitizer/address_sanitizer.h"
#include "support/stack_trace.h"

#ifdef TARVEL_ADDRESS_SANITIZER
// With /proc hidden LeakSanitizer can neither read its options nor list the
// threads it must stop for its check at exit: the check is off then.
extern "C" int __lsan_is_turned_off() { return access("/proc/self/task", F_OK) != 0; }
#endif

namespace {

// Collects what the callbacks deliver. Functions and files grow together for frames, so equal
// indexes belong to one frame; symbol lookups fill only the functions.
struct report {
    std::vector<std::string> functions;
    std::vector<std::string> files;
    std::vector<std::pair<std::string, int>> errors;
    // Returned from each record_frame() call; any value but zero asks the walk to end.
    int stop_with = 0;
};

int record_frame(void* data, uintptr_t, const char* file, int, const char* function)
{
    auto* r = static_cast<report*>(data);
    // Unknown names are kept as empty strings, so that the frame still counts.
    r->functions.push_back(function != nullptr ? function : "");
    r->files.push_back(file != nullptr ? file : "");
    return r->stop_with;
}

void record_error(void* data, const char* message, int number)
{
    static_cast<report*>(data)->errors.emplace_back(message, number);
}

void record_symbol(void* data, uintptr_t, const char* name, uintptr_t, uintptr_t)
{
    static_cast<report*>(data)->functions.push_back(name != nullptr ? name : "");
}

// Created on the first call and then reused by the tests that look at this program. It passes 0
// where the threaded test passes 1, so keep it to one thread.
stack_trace_state* shared_state()
{
    static stack_trace_state* state = stack_trace_create_state(nullptr, 0, record_error, nullptr);
    return state;
}

}  // namespace

// C linkage gives a plain name to compare with, and noinline makes sure the function has a frame
// of its own.
extern "C" __attribute__((noinline)) int walk_from_here(int skip, report* r)
{
    int result = stack_trace_walk(shared_state(), skip, record_frame, record_error, r);
    // Work after the call keeps the compiler from turning it into a tail call, which would remove
    // this frame from the stack.
    __asm__ volatile("" ::: "memory");
    return result;
}

extern "C" __attribute__((noinline)) int walk_one_deeper(int skip, report* r)
{
    int result = walk_from_here(skip, r);
    __asm__ volatile("" ::: "memory");
    return result;
}

extern "C" __attribute__((noinline)) int probe_function(int x) { return x * 3 + 1; }

namespace {

TEST(StackWalkTest, SkipCountsFramesAfterTheCaller)
{
    report none;
    walk_one_deeper(0, &none);
    // Skip 0 starts at the function that called stack_trace_walk(), not at the walk itself.
    ASSERT_GE(none.functions.size(), 2u);
    EXPECT_EQ(none.functions[0], "walk_from_here");
    EXPECT_EQ(none.functions[1], "walk_one_deeper");
    EXPECT_NE(none.files[0].find("stack_walk_test.cpp"), std::string::npos);

    report one;
    walk_one_deeper(1, &one);
    ASSERT_FALSE(one.functions.empty());
    EXPECT_EQ(one.functions[0], "walk_one_deeper");
    // Both walks start from this test, so the stacks below are equally deep and skipping one frame
    // shortens the list by exactly one.
    EXPECT_EQ(one.functions.size() + 1, none.functions.size());
}

TEST(StackWalkTest, ANonZeroCallbackResultEndsTheWalk)
{
    report r;
    r.stop_with = 7;
    // The callback's value, not just a flag, comes back through the walk and both helpers.
    EXPECT_EQ(walk_one_deeper(0, &r), 7);
    EXPECT_EQ(r.functions.size(), 1u);
}

#if defined(__x86_64__) && defined(__linux__)
// The pcs of a walk made inside a signal handler, and the pc the signal
// interrupted.
struct signal_walk {
    uintptr_t pcs[64];
    int count = 0;
    uintptr_t interrupted = 0;
};

// A signal handler gets no argument of the test's own, so the test leaves the record here before
// it raises the signal.
signal_walk* active_signal_walk = nullptr;

int record_pc(void* data, uintptr_t pc, const char*, int, const char*)
{
    auto* walk = static_cast<signal_walk*>(data);
    // Returning 1 when the array is full ends the walk before anything is written past its 64
    // entries.
    if (walk->count == 64)
        return 1;
    walk->pcs[walk->count++] = pc;
    return 0;
}

void ignore_error(void*, const char*, int) {}

void walk_in_handler(int, siginfo_t*, void* context)
{
    signal_walk* walk = active_signal_walk;
    // The saved RIP is the instruction at which the signal arrived, the value the walk is expected
    // to report.
    walk->interrupted = static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    stack_trace_walk(shared_state(), 0, record_pc, ignore_error, walk);
}

TEST(StackWalkTest, ASignalFramesPcIsReportedUnchanged)
{
    signal_walk walk;
    active_signal_walk = &walk;
    struct sigaction action {};
    action.sa_sigaction = walk_in_handler;
    // Without this flag the handler would not be given the context argument that it reads RIP
    // from.
    action.sa_flags = SA_SIGINFO;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    // raise() returns only after the handler has run, so the record is complete and the old action
    // can be put back.
    raise(SIGUSR1);
    ASSERT_EQ(sigaction(SIGUSR1, &previous, nullptr), 0);
    active_signal_walk = nullptr;

    ASSERT_NE(walk.interrupted, 0u);
    bool unchanged = false;
    for (int i = 0; i < walk.count; ++i) {
        // An ordinary frame holds a return address, and stepping back by 1 lands inside the call.
        // The interrupted pc already is the instruction itself; less 1 it could fall into the one
        // before.
        EXPECT_NE(walk.pcs[i], walk.interrupted - 1) << "frame " << i;
        unchanged = unchanged || walk.pcs[i] == walk.interrupted;
    }
    EXPECT_TRUE(unchanged);
}
#endif

TEST(StackWalkTest, PcAndSymbolLookupsNameTheFunction)
{
    // One byte past the entry, so the lookup has to match by range and not by the exact start
    // address.
    auto pc = reinterpret_cast<uintptr_t>(&probe_function) + 1;
    report lines;
    stack_trace_pc_info(shared_state(), pc, record_frame, record_error, &lines);
    ASSERT_EQ(lines.functions.size(), 1u);
    EXPECT_EQ(lines.functions[0], "probe_function");
    EXPECT_NE(lines.files[0].find("stack_walk_test.cpp"), std::string::npos);

    report symbols;
    EXPECT_EQ(stack_trace_symbol_info(shared_state(), pc, record_symbol, record_error, &symbols), 1);
    ASSERT_EQ(symbols.functions.size(), 1u);
    EXPECT_EQ(symbols.functions[0], "probe_function");
}

TEST(StackWalkTest, AnOpenFailureStopsTheSearchAndSetUpFailsForGood)
{
    char directory[] = "/tmp/stacktrace-walk.XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    std::string loop = std::string(directory) + "/loop";
    // A link that points to itself makes open fail with ELOOP, an error other than a missing file.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    report r;
    // The state borrows the name: it lives through every request below.
    stack_trace_state* state = stack_trace_create_state(loop.c_str(), 0, record_error, &r);
    ASSERT_NE(state, nullptr);
    // The first request does the set-up, so the open failure shows up here, with the path as its
    // message and errno as its number.
    EXPECT_EQ(stack_trace_pc_info(state, 0x1234, record_frame, record_error, &r), 0);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].first, loop);
    EXPECT_EQ(r.errors[0].second, ELOOP);
    // The failure is remembered: the second request doesn't report the file again, only the
    // general message with -1.
    EXPECT_EQ(stack_trace_pc_info(state, 0x1234, record_frame, record_error, &r), 0);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[1].first, "failed to read executable information");
    EXPECT_EQ(r.errors[1].second, -1);
    EXPECT_TRUE(r.functions.empty());
    unlink(loop.c_str());
    rmdir(directory);
}

TEST(StackWalkTest, AFileThatIsNotElfFailsTheSetUp)
{
    char path[] = "/tmp/stacktrace-text.XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Longer than the 64 bytes of an ELF64 header, so the magic is what fails and not the size.
    const char text[] = "not an executable, only some text to read\n"
                        "................................................................\n";
    ASSERT_EQ(write(fd, text, sizeof text), static_cast<ssize_t>(sizeof text));
    close(fd);
    report r;
    stack_trace_state* state = stack_trace_create_state(path, 0, record_error, &r);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(stack_trace_symbol_info(state, 0x1234, record_symbol, record_error, &r), 0);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].first, "executable file is not ELF");
    EXPECT_EQ(r.errors[0].second, 0);
    unlink(path);
}

TEST(StackWalkTest, ThreadedStatesAnswerFromSeveralThreads)
{
    // The 1 asks for a state that several threads may share. Nothing has been looked up through it
    // yet, so the threads can meet in its set-up too.
    stack_trace_state* state = stack_trace_create_state(nullptr, 1, record_error, nullptr);
    ASSERT_NE(state, nullptr);
    auto pc = reinterpret_cast<uintptr_t>(&probe_function) + 1;
    report reports[4];
    std::vector<std::thread> threads;
    for (report& r : reports) {
        // Each thread writes only to its own report, so recording needs no lock. The reference is
        // to the array element and stays valid after the loop has moved on.
        threads.emplace_back([state, pc, &r] {
            for (int i = 0; i < 50; ++i)
                stack_trace_pc_info(state, pc, record_frame, record_error, &r);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const report& r : reports) {
        // Each of the 50 lookups gives exactly one frame; a lookup lost to a race would lower the
        // count.
        ASSERT_EQ(r.functions.size(), 50u);
        for (const std::string& name : r.functions)
            EXPECT_EQ(name, "probe_function");
    }
}

// Run by a script inside a mount namespace whose /proc is empty.
TEST(StackWalkTest, WithoutProcTheExecutableCannotBeFound)
{
    if (access("/proc/self/exe", F_OK) == 0)
        GTEST_SKIP() << "runs only where /proc is hidden";
    report unnamed;
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, record_error, &unnamed);
    ASSERT_NE(state, nullptr);
    // With no name given and no /proc there is nothing to open, so the number is 0 and not an
    // errno value.
    EXPECT_EQ(stack_trace_walk(state, 0, record_frame, record_error, &unnamed), 0);
    EXPECT_TRUE(unnamed.functions.empty());
    ASSERT_FALSE(unnamed.errors.empty());
    EXPECT_EQ(unnamed.errors[0].first, "strandel could not find executable to open");
    EXPECT_EQ(unnamed.errors[0].second, 0);

    report named;
    state = stack_trace_create_state("/nonexistent/program", 0, record_error, &named);
    ASSERT_NE(state, nullptr);
    stack_trace_pc_info(state, 0x1234, record_frame, record_error, &named);
    // Asked twice on purpose: the first request reports the missing file with ENOENT, the second
    // only that set-up has failed.
    stack_trace_pc_info(state, 0x1234, record_frame, record_error, &named);
    ASSERT_EQ(named.errors.size(), 2u);
    EXPECT_EQ(named.errors[0].first, "/nonexistent/program");
    EXPECT_EQ(named.errors[0].second, ENOENT);
    EXPECT_EQ(named.errors[1].first, "failed to read executable information");
    EXPECT_EQ(named.errors[1].second, -1);
}

}  // namespace
