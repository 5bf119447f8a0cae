/*
 * Saves a dependency list to a memory stream, loads it back, and then feeds the loader damaged
 * data. Expected bytes are built by stored without the code under test, so a change of format
 * shows up. Loading goes into a fresh record, so the names found there came from the stream.
 */
#include "deps_fixture.h"

#include <cstdint>
#include <cstring>

namespace {

using Strings = std::vector<std::string>;

// The stored form built by hand: a count, then each length and its bytes.
std::string stored(std::uint64_t count, const std::vector<std::string>& entries)
{
    // Counts and lengths are 64-bit in the machine's own byte order, so a stored list is not
    // portable between machines of different order.
    std::string bytes(reinterpret_cast<const char*>(&count), sizeof count);
    for (const std::string& entry : entries) {
        const std::uint64_t length = entry.size();
        bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
        bytes += entry;
    }
    return bytes;
}

class DepsStorage : public DepsFixture {
protected:
    std::string store()
    {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&text, &size);
        EXPECT_EQ(deps_store(deps(), stream), 0);
        std::fclose(stream);
        std::string result(text, size);
        std::free(text);
        return result;
    }

    // Loads into a fresh record; the names it got, and the bytes left over.
    int load(std::string bytes, const char* own_name, Strings* loaded, std::size_t* left = nullptr)
    {
        // Marks the end of the list: a load that stops at the right byte leaves these three
        // unread.
        bytes += "END";
        std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "r");
        deps_state* record = deps_new();
        const int result = deps_load(record, stream, own_name);
        *loaded = names(record->deps);
        if (left)
            *left = bytes.size() - std::size_t(std::ftell(stream));
        deps_delete(record);
        std::fclose(stream);
        return result;
    }
};

TEST_F(DepsStorage, StoredLayout)
{
    add_deps({"x.h", "dir/yy.h"});
    EXPECT_EQ(store(), stored(2, {"x.h", "dir/yy.h"}));
}

TEST_F(DepsStorage, RoundTripSkipsTheOwnName)
{
    add_deps({"x.h", "y.h"});
    Strings loaded;
    std::size_t left = 0;
    // x.h is read but not added, as it is the caller's own name; the three bytes left show that
    // its entry was still consumed.
    EXPECT_EQ(load(store(), "x.h", &loaded, &left), 0);
    EXPECT_EQ(loaded, Strings{"y.h"});
    EXPECT_EQ(left, 3u);
}

TEST_F(DepsStorage, NullOwnNameOnlyConsumesTheEntries)
{
    add_deps({"x.h", "y.h"});
    Strings loaded;
    std::size_t left = 0;
    EXPECT_EQ(load(store(), nullptr, &loaded, &left), 0);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(left, 3u);
}

TEST_F(DepsStorage, CorruptedListsAreRefusedWithoutAddingNames)
{
    // stored(1, {}) writes a count with no entry after it, so a damaged length can be appended by
    // hand. The explicit size of 8 keeps the NUL bytes, which would otherwise end the string.
    const std::string huge_length = stored(1, {}) + std::string("\0\0\0\0\0\0\0\x40", 8) + "abc";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"short count", std::string("\x02\0\0", 3)},
        {"missing entry", stored(3, {"a.h", "b.h"})},
        {"short name", stored(1, {}) + std::string("\x09\0\0\0\0\0\0\0", 8) + "abc"},
        {"huge length", huge_length},
        {"empty name", stored(2, {"a.h", ""})},
        {"name with NUL", stored(2, {"a.h", std::string("b\0c", 3)})},
    };
    for (const auto& c : cases) {
        Strings loaded;
        std::string bytes = c.bytes;
        std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "r");
        deps_state* record = deps_new();
        EXPECT_EQ(deps_load(record, stream, "own.h"), -1) << c.what;
        // Some cases begin with a good a.h, so names read before the damage must not reach the
        // record either.
        EXPECT_EQ(record->deps.count, 0u) << c.what;
        deps_delete(record);
        std::fclose(stream);
    }
}

TEST_F(DepsStorage, FailedWriteIsReported)
{
    add_deps({"x.h"});
    char buffer[64] = {};
    // The stream is opened for reading only, so the write fails.
    std::FILE* stream = fmemopen(buffer, sizeof buffer, "r");
    EXPECT_EQ(deps_store(deps(), stream), -1);
    std::fclose(stream);
}

}  // namespace
