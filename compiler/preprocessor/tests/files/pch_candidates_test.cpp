/*
 * Checks how the lookup of a header picks a precompiled header found under the header's name plus
 * .kvh, which may be a single file or a directory of candidates. SetUp installs two callbacks: one
 * logs each candidate and accepts those whose path contains "/good", the other logs what is read.
 * Both logs are globals shared by the tests, so SetUp empties them each time. It also enters the
 * main file, since candidates are looked for just ahead of the first other file.
 */
#include "include_fixture.h"

#include <cstring>
#include <unistd.h>

namespace {

std::vector<std::string> checked;
struct pch_read {
    std::string pch;
    std::string replaced;
};
std::vector<pch_read> pch_reads;

// strstr sees the whole path, so a candidate meant to be refused must have no component starting
// with "good". The descriptor has to be open already at this point.
int usable_when_good(cpp_engine*, const char* candidate, int descriptor)
{
    checked.push_back(candidate);
    EXPECT_GE(descriptor, 0);
    return std::strstr(candidate, "/good") != nullptr;
}

// Both paths are copied into strings, so the record outlives the engine's own buffers. The
// callback closes the descriptor it is handed.
void note_read_pch(cpp_engine*, const char* candidate, int descriptor, const char* replaced)
{
    pch_reads.push_back({candidate, replaced});
    close(descriptor);
}

class PchCandidates : public include_fixture {
protected:
    void SetUp() override
    {
        include_fixture::SetUp();
        checked.clear();
        pch_reads.clear();
        a = dir("A");
        set_chains({a}, a);
        internals()->callbacks.check_pch = usable_when_good;
        internals()->callbacks.read_pch = note_read_pch;
        write_file("D/main.c", "");
        internals()->main_file = enter("D/main.c", INC_MAIN);
    }

    // Starts at A directly instead of asking search_start_dir; A is the whole chain, so a hit can
    // come from nowhere else.
    include_file* angled(const char* name) { return find_file(engine, name, a, true, LOOKUP_NORMAL, 0); }

    search_dir* a;
};

TEST_F(PchCandidates, DirectoryOfCandidatesIsTriedUntilOneIsUsable)
{
    write_file("A/x.h", "real\n");
    write_file("A/x.h.kvh/bad", "");
    write_file("A/x.h.kvh/good", "");
    engine->options.list_includes = 1;
    // With dependencies switched on, the count tested below can show that the replaced header adds
    // none.
    engine->options.deps_style = 1;
    ::testing::internal::CaptureStderr();
    include_file* file = angled("x.h");
    const std::string listed = ::testing::internal::GetCapturedStderr();

    ASSERT_NE(file->pch_name, nullptr);
    EXPECT_EQ(std::string(file->pch_name), path("A/x.h.kvh/good"));
    ASSERT_FALSE(checked.empty());
    EXPECT_EQ(checked.back(), path("A/x.h.kvh/good"));
    std::string expected;
    // Directory order is up to the file system, so the expected text follows the order of the
    // checks. If bad comes first there is an "x " line and then a "! " line; if good comes first,
    // bad is not checked and one line remains.
    for (const std::string& candidate : checked)
        expected += (candidate == checked.back() ? "! " : "x ") + candidate + "\n";
    EXPECT_EQ(listed, expected);

    // The precompiled header replaces the file: read once, nothing pushed, no dependency.
    const source_buffer* before = internals()->buffer;
    EXPECT_FALSE(_cpp_push_file(engine, file, INC_INCLUDE, 0));
    EXPECT_EQ(internals()->buffer, before);
    ASSERT_EQ(pch_reads.size(), 1u);
    EXPECT_EQ(pch_reads[0].pch, path("A/x.h.kvh/good"));
    EXPECT_EQ(pch_reads[0].replaced, path("A/x.h"));
    // The push uses the candidate up and clears its name.
    EXPECT_EQ(file->pch_name, nullptr);
    EXPECT_TRUE(!internals()->deps || internals()->deps->deps.count == 1);  // only the main file
    EXPECT_TRUE(reports().empty());
}

// Entries that cannot be opened (here directories) are passed over without a
// check or a message, and leave no error on the file found.
TEST_F(PchCandidates, UnopenableCandidatesLeaveNoErrorOnTheFoundFile)
{
    write_file("A/t.h", "real\n");
    // Five directories make it likely that at least one is met before good, whatever order the
    // entries come in.
    for (char c = 'a'; c <= 'e'; ++c)
        make_dir(std::string("A/t.h.kvh/sub_") + c);
    write_file("A/t.h.kvh/good", "");
    include_file* file = angled("t.h");
    ASSERT_NE(file->pch_name, nullptr);
    EXPECT_EQ(std::string(file->pch_name), path("A/t.h.kvh/good"));
    EXPECT_FALSE(include_file_failed(file));
    EXPECT_TRUE(has_header(engine, "t.h", true, INC_INCLUDE));
    EXPECT_TRUE(cpp_file_was_included(engine, "t.h"));
    EXPECT_EQ(checked, std::vector<std::string>{path("A/t.h.kvh/good")});
    EXPECT_TRUE(reports().empty());
}

TEST_F(PchCandidates, OnlyInvalidCandidatesAreReportedWhenTheHeaderIsMissing)
{
    write_file("A/y.h.kvh", "");
    include_file* file = angled("y.h");
    EXPECT_TRUE(include_file_failed(file));
    EXPECT_EQ(checked, std::vector<std::string>{path("A/y.h.kvh")});
    // The summary about refused candidates and its advice come before the fatal message for the
    // header itself.
    ASSERT_EQ(reports().size(), 3u);
    EXPECT_EQ(reports()[0], (recorded_report{CPP_LEVEL_ERROR, CPP_WARN_NONE,
                                             "one or more PCH files were found, but they were invalid"}));
    EXPECT_EQ(reports()[1], (recorded_report{CPP_LEVEL_NOTE, CPP_WARN_NONE, "use -Winvalid-pch for more information"}));
    EXPECT_EQ(reports()[2], (recorded_report{CPP_LEVEL_FATAL, CPP_WARN_NONE, "y.h: No such file or directory"}));
}

TEST_F(PchCandidates, NoAdviceNoteWhenInvalidHeadersAreWarnedAbout)
{
    // With this warning on, the advice to use it is pointless and is dropped, leaving two reports
    // instead of three.
    engine->options.warn_bad_pch = 1;
    write_file("A/w.h.kvh", "");
    angled("w.h");
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].text, "one or more PCH files were found, but they were invalid");
    EXPECT_EQ(reports()[1].text, "w.h: No such file or directory");
}

TEST_F(PchCandidates, InvalidCandidatesBesideAFoundHeaderAreSilent)
{
    write_file("A/v.h", "");
    write_file("A/v.h.kvh", "");
    include_file* file = angled("v.h");
    EXPECT_FALSE(include_file_failed(file));
    EXPECT_EQ(file->pch_name, nullptr);
    EXPECT_EQ(checked.size(), 1u);
    EXPECT_TRUE(reports().empty());
}

TEST_F(PchCandidates, NotLookedForOnceAnotherFileCameBeforeTheMainFile)
{
    write_file("A/u.h", "");
    write_file("A/u.h.kvh", "");
    write_file("A/first.h", "");
    // Finding first.h is enough, without pushing it: u.h has a candidate, yet the check is not
    // called.
    angled("first.h");
    angled("u.h");
    EXPECT_TRUE(checked.empty());
}

}  // namespace
