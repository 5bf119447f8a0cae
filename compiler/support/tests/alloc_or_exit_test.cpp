/*
 * Exercises the allocators that end the process on failure, together with the length estimate
 * behind formatted allocation, the errno texts and the raising of the stack limit. Successful
 * cases run in the test process and free what they receive. Cases that must exit, or that set the
 * program name, the cleanup hook or a resource limit, run as the statement of EXPECT_EXIT, so the
 * change dies with the child process. Status 1 with a matching message on standard error is the
 * expected result of exhaustion, while the helpers use other non-zero statuses when their own
 * setup fails.
 */
#include "support/alloc_or_exit.h"

#include "sanitizer/address_sanitizer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Turns a plain variadic call into the va_list that formatted_length_estimate takes, so that the
// expectations can be written like printf calls.
int estimate(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = formatted_length_estimate(format, args);
    va_end(args);
    return result;
}

// Requests that no C library can satisfy.
constexpr std::size_t impossible_size = SIZE_MAX / 2;

}  // namespace

// The address sanitizer's allocator, told to return null, announces such a
// request before the program's own message.
#ifdef TARVEL_ADDRESS_SANITIZER
#define ALLOCATOR_WARNING "==[0-9]+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes\n"
#else
#define ALLOCATOR_WARNING ""
#endif

TEST(AllocOrExit, ZeroSizesGiveUsableBlocks)
{
    auto* one = static_cast<char*>(malloc_or_exit(0));
    // A request for zero bytes must still yield at least one writable byte, or this store would be
    // out of bounds.
    one[0] = 'x';
    std::free(one);
    auto* zeroed = static_cast<char*>(calloc_or_exit(0, 8));
    EXPECT_EQ(zeroed[0], 0);
    std::free(zeroed);
    auto* fresh = static_cast<char*>(realloc_or_exit(nullptr, 10));
    std::memset(fresh, 1, 10);
    // Shrinking to zero must also return a live block: the result replaces the old pointer and is
    // freed once.
    fresh = static_cast<char*>(realloc_or_exit(fresh, 0));
    std::free(fresh);
}

TEST(AllocOrExit, CopiesOfBlocksAndTexts)
{
    // Three bytes are copied into a block of eight, and the five bytes after them must read as
    // zero.
    auto* block = static_cast<unsigned char*>(memdup_or_exit("abcdef", 3, 8));
    const unsigned char expected[8] = {'a', 'b', 'c', 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(block, expected, 8), 0);
    std::free(block);

    struct {
        const char* text;
        std::size_t maximum;
        const char* copy;
    } const cases[] = {{"abcdef", 3, "abc"}, {"ab", 5, "ab"}, {"", 4, ""}, {"xyz", 0, ""}};
    // The maximum limits the copy without padding it: 3 cuts "abcdef" to "abc", 5 leaves "ab"
    // whole, and 0 gives an empty text that still has its terminator.
    for (const auto& c : cases) {
        char* copy = strndup_or_exit(c.text, c.maximum);
        EXPECT_STREQ(copy, c.copy) << c.text << " " << c.maximum;
        std::free(copy);
    }
    char* copy = strdup_or_exit("hello");
    EXPECT_STREQ(copy, "hello");
    std::free(copy);
}

TEST(FormattedLengthEstimate, FollowsTheCountingRules)
{
    // The format counts its own length plus a terminator, each conversion adds 30, and a string
    // argument adds its length: 5 + 1 + 30 + 30 + 3 = 69.
    EXPECT_EQ(estimate("%s=%d", "abc", 7), 69);
    EXPECT_EQ(estimate("%%"), 33);
    // A width passed as an argument counts by its absolute value: 3 + 1 + 30 + 12 = 46.
    EXPECT_EQ(estimate("%*d", -12, 5), 46);
    // A floating conversion adds 337 instead of 30, so with the precision this is 4 + 1 + 2 + 337
    // = 344.
    EXPECT_EQ(estimate("%.2f", 1.5), 344);
    EXPECT_EQ(estimate("plain"), 6);
    // The string adds its full six characters although the precision would print three, so the
    // estimate may be high.
    EXPECT_EQ(estimate("%-08.3s|", "abcdef"), 9 + 8 + 3 + 30 + 6);
    EXPECT_EQ(estimate("%lu %p", 12UL, static_cast<void*>(nullptr)), 7 + 30 + 30);
    EXPECT_EQ(estimate("%.*d", 4, 1), 5 + 4 + 30);
}

TEST(FormattedLengthEstimate, ReadsArgumentsWithTheirOwnTypes)
{
    // The text after a long long, size_t or long double argument is still found.
    EXPECT_EQ(estimate("%lld%s", 1LL << 40, "abcd"), 7 + 30 + 30 + 4);
    // If the size_t were fetched with the wrong type, the following %s could read a wrong pointer,
    // so the four characters of "abcd" show that the list stayed in step.
    EXPECT_EQ(estimate("%zu%s", std::size_t{3}, "abcd"), 6 + 30 + 30 + 4);
    EXPECT_EQ(estimate("%Lf%s", 1.0L, "abcd"), 6 + 337 + 30 + 4);
}

TEST(FormattedAllocation, FormatsIntoANewText)
{
    char* text = asprintf_or_exit("%s-%d-%c", "ab", 42, 'z');
    EXPECT_STREQ(text, "ab-42-z");
    std::free(text);
}

TEST(FormattedAllocation, NeverOverflowsWhenTheEstimateIsShort)
{
    // A long double of this size prints thousands of digits, far beyond the
    // estimate of 341 bytes.
    char* text = asprintf_or_exit("%Lf", 1e4000L);
    std::vector<char> reference(8192);
    int length = std::snprintf(reference.data(), reference.size(), "%Lf", 1e4000L);
    // The number has 4001 digits before the point, and %Lf adds the point and six decimals, so the
    // reference needs 4008 characters and fits the 8192 bytes.
    ASSERT_GT(length, 4000);
    EXPECT_EQ(std::string(text), std::string(reference.data(), length));
    std::free(text);
}

TEST(ErrnoText, UsesTheLibraryTextOrTheFallback)
{
    EXPECT_STREQ(errno_text(ENOENT), std::strerror(ENOENT));
    EXPECT_STREQ(errno_text(123456), "undocumented error #123456");
    // Unknown numbers share one buffer, so a caller that needs the text beyond the next such call
    // must copy it.
    const char* first = errno_text(99999);
    errno_text(88888);
    EXPECT_STREQ(first, "undocumented error #88888") << "the fallback text is shared";
}

// Process-wide state is changed only in the children of the death tests.
using AllocOrExitDeath = ::testing::Test;

TEST_F(AllocOrExitDeath, ExhaustionWithoutProgramName)
{
    // The number in the message is SIZE_MAX / 2 for a 64-bit size_t, so the pattern holds on such
    // targets.
    EXPECT_EXIT(malloc_or_exit(impossible_size), ::testing::ExitedWithCode(1),
                "^" ALLOCATOR_WARNING
                "\nout of memory allocating 9223372036854775807 bytes after a total of [0-9]+ bytes\n$");
}

TEST_F(AllocOrExitDeath, ExhaustionWithProgramName)
{
    EXPECT_EXIT(
        {
            set_memory_error_program_name("tov");
            realloc_or_exit(nullptr, impossible_size);
        },
        ::testing::ExitedWithCode(1),
        "^" ALLOCATOR_WARNING "\ntov: out of memory allocating 9223372036854775807 bytes after a total of");
    // The message reports the product of count and size: 2 * 4611686018427387903 =
    // 9223372036854775806, one less than impossible_size because the halving rounds down.
    EXPECT_EXIT(
        {
            set_memory_error_program_name("tov");
            calloc_or_exit(2, impossible_size / 2);
        },
        ::testing::ExitedWithCode(1), "tov: out of memory allocating 9223372036854775806 bytes");
}

namespace {

// Caps the address space a little above its current size, so that small
// requests soon fail for real.
void cap_address_space()
{
    // The first field of statm is the total size of the process in pages, hence the multiplication
    // by the page size below.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1)
        std::exit(2);
    std::fclose(statm);
    rlim_t size = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 4 * 1024 * 1024;
    // The hard limit drops too, and an unprivileged process cannot raise it again, so this may run
    // only in a child.
    rlimit limit{size, size};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::exit(3);
}

}  // namespace

TEST_F(AllocOrExitDeath, ASmallRequestThatFails)
{
#ifdef TARVEL_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves terabytes of shadow memory, so the cap is far above "
                    "what the machine can give and the system kills the child first";
#endif
    // The blocks are never freed, so the loop uses up the 4 MiB of headroom and ends through the
    // exit inside malloc_or_exit.
    EXPECT_EXIT(
        {
            set_memory_error_program_name("tov");
            cap_address_space();
            for (;;)
                malloc_or_exit(1000);
        },
        ::testing::ExitedWithCode(1), "^\ntov: out of memory allocating 1000 bytes after a total of [0-9]+ bytes\n$");
}

TEST_F(AllocOrExitDeath, TheTotalIsTheGrowthOfTheProgramBreak)
{
    // The pattern accepts at most twelve digits, so a total that wrapped around to a huge unsigned
    // value would not match.
    EXPECT_EXIT(
        {
            set_memory_error_program_name("tov");
            std::free(malloc_or_exit(1));
            malloc_or_exit(impossible_size);
        },
        ::testing::ExitedWithCode(1), "after a total of [0-9]{1,12} bytes\n$");
}

TEST_F(AllocOrExitDeath, ExhaustionRunsTheCleanupHookAndExitHandlers)
{
    // The expected text fixes the order: the message first, then the hook, then the handlers
    // registered with atexit.
    EXPECT_EXIT(
        {
            exit_cleanup_hook = [] { std::fputs("hook\n", stderr); };
            std::atexit([] { std::fputs("atexit\n", stderr); });
            malloc_or_exit(impossible_size);
        },
        ::testing::ExitedWithCode(1), "bytes\nhook\natexit\n$");
}

TEST_F(AllocOrExitDeath, RunCleanupAndExitPassesTheStatus)
{
    EXPECT_EXIT(run_cleanup_and_exit(7), ::testing::ExitedWithCode(7), "");
}

namespace {

// In a child: sets the limits, raises towards wanted and exits 0 when the
// soft limit then is expected.
[[noreturn]] void check_stack_limit(rlim_t soft, rlim_t hard, unsigned long wanted, rlim_t expected)
{
    // Without privilege a process cannot go above its current hard limit, so on a host with a
    // lower one the child exits with 2 and the test fails in its setup.
    rlimit limit{soft, hard};
    if (setrlimit(RLIMIT_STACK, &limit) != 0)
        std::exit(2);
    raise_stack_limit(wanted);
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        std::exit(3);
    std::exit(limit.rlim_cur == expected ? 0 : 4);
}

constexpr rlim_t mebibyte = 1024 * 1024;

}  // namespace

TEST(RaiseStackLimit, RaisesTheSoftLimitUpToTheHardLimit)
{
    const unsigned long wanted = 64 * mebibyte;
    // The four cases in turn: 64 MiB is cut to the hard limit of 16, it is reached exactly under
    // an unlimited hard limit, a soft limit of 128 is not lowered, and a soft limit already at the
    // hard one stays.
    EXPECT_EXIT(check_stack_limit(8 * mebibyte, 16 * mebibyte, wanted, 16 * mebibyte), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(check_stack_limit(8 * mebibyte, RLIM_INFINITY, wanted, 64 * mebibyte), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(check_stack_limit(128 * mebibyte, RLIM_INFINITY, wanted, 128 * mebibyte), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(check_stack_limit(16 * mebibyte, 16 * mebibyte, wanted, 16 * mebibyte), ::testing::ExitedWithCode(0),
                "");
}
