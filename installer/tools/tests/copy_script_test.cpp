/*
 * Tests copy_script() on real files in a fresh temporary directory, and two failures of
 * download_script(). The fixture's copy() runs the function against target_, checks the status and
 * returns the captured error text, which the tests compare with the expected log record. The
 * failure tests first put an earlier script at the target and then check that it survived. Where
 * they count directory entries, two are expected, the source and the target, so a forgotten
 * temporary file shows up as a third.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tools/fetcher.h"

namespace {

namespace fs = std::filesystem;

class CopyScript : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/copy-script.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        target_ = (dir_ / "installfile").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write_file(const std::string& name, const std::string& bytes)
    {
        const fs::path path = dir_ / name;
        // The stream is a temporary that is closed at the end of this statement, so the bytes are
        // in the file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string read_file(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs copy_script and returns what it wrote on standard error.
    std::string copy(const std::string& source, int expected_status)
    {
        testing::internal::CaptureStderr();
        const int status = galdren::copy_script(source, target_);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, expected_status) << err;
        return err;
    }

    fs::path dir_;
    std::string target_;
};

// One source and the exact bytes its copy must have. Both are std::string so that they can hold
// NUL bytes.
struct CopyCase {
    const char* name;
    std::string source;
    std::string copied;
};

TEST_F(CopyScript, CopiesLinesAsTheyAre)
{
    // The first case gains a line feed at its end; the others come out byte for byte. The 511
    // characters are the longest line accepted. The NUL case passes its length, 13, because a
    // string built from the bare literal would stop after "use".
    const CopyCase cases[] = {
        {"last_line_without_line_feed", "network false\nhostname box", "network false\nhostname box\n"},
        {"carriage_returns_kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"longest_line", std::string(511, 'x') + "\n", std::string(511, 'x') + "\n"},
        {"nul_bytes_copied_whole", std::string("use\0ful\nnext\n", 13), std::string("use\0ful\nnext\n", 13)},
        {"blank_lines_kept", "\n\nx\n", "\n\nx\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string err = copy(write_file("source", c.source), 0);
        EXPECT_EQ(err, "");
        EXPECT_EQ(read_file(target_), c.copied);
    }
}

TEST_F(CopyScript, CreatesTheScriptPrivate)
{
    copy(write_file("source", "rootpw $6$salt$hash\n"), 0);
    struct stat status;
    ASSERT_EQ(stat(target_.c_str(), &status), 0);
    // The mask 07777 also covers the set-id and sticky bits, so nothing beyond read and write for
    // the owner may be set.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(CopyScript, TooLongLineFailsAndKeepsTheEarlierScript)
{
    write_file("installfile", "earlier script\n");
    // The line is one byte over the limit, and "first" comes before it, so the copy fails after
    // output has already been written to the temporary file.
    const std::string source = write_file("source", "first\n" + std::string(512, 'y') + "\n");
    const std::string err = copy(source, 1);
    EXPECT_NE(
        err.find("\tlog\tprocess_local: \x1b[31;1merror: \x1b[0;1mline too long while reading " + source + "\x1b[0m\n"),
        std::string::npos)
        << err;
    EXPECT_EQ(read_file(target_), "earlier script\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2) << "temporary file left";
}

TEST_F(CopyScript, EmptySourceFailsAndKeepsTheEarlierScript)
{
    // The first source has no lines at all, the second has two blank ones; both must end in the
    // same message.
    for (const std::string empty : {"", "\n\n"}) {
        write_file("installfile", "earlier script\n");
        const std::string source = write_file("source", empty);
        const std::string err = copy(source, 1);
        EXPECT_NE(err.find("\tlog\tprocess_local: \x1b[31;1merror: \x1b[0;1m" + source + " is empty\x1b[0m\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(read_file(target_), "earlier script\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2) << "temporary file left";
    }
}

TEST_F(CopyScript, MissingSourceLeavesTheTargetAlone)
{
    write_file("installfile", "earlier script\n");
    const std::string missing = (dir_ / "missing").string();
    // The access() check fails before a replacement is created, so the target is not touched.
    const std::string err = copy(missing, 1);
    EXPECT_NE(err.find(missing + " does not exist or is not readable\x1b[0m\n"), std::string::npos) << err;
    EXPECT_EQ(read_file(target_), "earlier script\n");
}

TEST_F(CopyScript, SourceThatIsTheTargetKeepsItsContent)
{
    write_file("installfile", "network false\n");
    // Works because the source is read while the copy goes to a temporary file; opening the target
    // itself for writing would empty it before the first read.
    copy(target_, 0);
    EXPECT_EQ(read_file(target_), "network false\n");
}

TEST_F(CopyScript, UnwritableDirectoryIsReported)
{
    const std::string source = write_file("source", "x\n");
    // The source is readable, so the failure comes from opening the replacement in a directory
    // that does not exist.
    target_ = (dir_ / "no-such-dir" / "installfile").string();
    const std::string err = copy(source, 1);
    EXPECT_NE(err.find("\tlog\tprocess_local: \x1b[31;1merror: \x1b[0;1m" + target_ +
                       " could not be opened for writing\x1b[0m\n"),
              std::string::npos)
        << err;
}

TEST(DownloadScript, RefusesSchemesOutsideTheAllowedSet)
{
    char pattern[] = "/tmp/download-script.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string target = std::string(pattern) + "/installfile";
    testing::internal::CaptureStderr();
    // Called directly, without dispatch_url(), so it is libcurl's list of allowed protocols that
    // refuses the scheme.
    EXPECT_EQ(galdren::download_script("file:///etc/passwd", target), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("curl: \x1b[31;1merror: \x1b[0;1mcouldn't download installfile\x1b[0m: "), std::string::npos)
        << err;
    // No file was there before, so its absence shows that nothing was committed.
    EXPECT_FALSE(fs::exists(target));
    fs::remove_all(pattern);
}

TEST(DownloadScript, UnopenableTargetIsReportedWithTheSystemError)
{
    testing::internal::CaptureStderr();
    // The target is opened before the transfer starts, so this fails without a connection being
    // tried.
    EXPECT_EQ(galdren::download_script("http://127.0.0.1:9/installfile", "/nonexistent-dir/installfile"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\tlog\tinternal: \x1b[31;1merror: \x1b[0;1mcouldn't open /nonexistent-dir/installfile for "
                       "writing\x1b[0m: No such file or directory\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "exactly one record";
}

}  // namespace
