// Whole source files read and converted: opening, growth for pipes, short
// reads, read errors and what is reported through the reader.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cpp_engine_fixture.h"
#include "diagnostics/converted_source.h"
#include "temporary_directory.h"

namespace {

// Drives cpp_open_source_file, cpp_read_source_file and cpp_read_converted_source against real
// files, a named pipe and hand-filled records. Tests of the record interface build it with
// record_of, open and read it, then close the descriptor and free buffer_start themselves;
// cpp_read_converted_source needs just a path and returns a block to free. Messages sent through
// the engine add up in reports() during a test, so an expected size there counts the earlier
// reports of that test too.
class converted_files : public cpp_engine_fixture {
protected:
    std::string write(const std::string& name, const std::string& content) { return files.write(name, content); }

    // The record keeps the path's pointer: pass a string that outlives it.
    static cpp_source_file_record record_of(const std::string& path)
    {
        cpp_source_file_record record = {};
        // Zero is a valid descriptor, so the zeroed record needs -1 to say that nothing is open.
        record.descriptor = -1;
        record.path = path.c_str();
        return record;
    }
    // A temporary string would die at the end of the statement and leave record.path dangling;
    // deleting this overload makes such a call a compile error.
    static cpp_source_file_record record_of(std::string&&) = delete;

    // Takes the length from size, not from a closing null, and starts at buffer rather than
    // buffer_start, so a skipped byte order mark is left out.
    static std::string text_of(const cpp_source_file_record& record)
    {
        return std::string(reinterpret_cast<const char*>(record.buffer), size_t(record.size));
    }

    // Must stay above directory: members are initialized in order of declaration, and directory
    // calls files.path().
    temporary_directory files;
    const std::string directory = files.path();
};

TEST_F(converted_files, opening_failures_are_saved_in_the_record)
{
    // The system lets a directory be opened for reading, so this refusal is the function's own,
    // stored as ENOENT with the descriptor at -1.
    cpp_source_file_record folder = record_of(directory);
    EXPECT_FALSE(cpp_open_source_file(&folder));
    EXPECT_EQ(folder.saved_errno, ENOENT);
    EXPECT_EQ(folder.descriptor, -1);

    const std::string missing = directory + "/missing.c";
    cpp_source_file_record absent = record_of(missing);
    EXPECT_FALSE(cpp_open_source_file(&absent));
    EXPECT_EQ(absent.saved_errno, ENOENT);

    const std::string through_file = write("plain.c", "x") + "/inner.c";  // ENOTDIR
    cpp_source_file_record not_directory = record_of(through_file);
    EXPECT_FALSE(cpp_open_source_file(&not_directory));
    // The system answers ENOTDIR when a plain file stands in the middle of a path; the record must
    // show ENOENT, the same code as for a missing file.
    EXPECT_EQ(not_directory.saved_errno, ENOENT);

    // There is no record to hold an error here, so a failure shows as null pointers and length 0,
    // with nothing to free.
    const converted_source none = cpp_read_converted_source(missing.c_str(), "UTF-8");
    EXPECT_EQ(none.block, nullptr);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.length, 0u);
}

TEST_F(converted_files, regular_files_are_read_and_converted)
{
    const std::string path = write("latin1.c", "caf\xE9\n");
    converted_source converted = cpp_read_converted_source(path.c_str(), "ISO-8859-1");
    ASSERT_NE(converted.data, nullptr);
    // Byte E9 is U+00E9 in ISO-8859-1 and C3 A9 in UTF-8, so five bytes of input become six.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(converted.data), converted.length), "caf\xC3\xA9\n");
    // One more newline stands just past the converted text, at data[6]; it is readable but not
    // counted in length.
    EXPECT_EQ(converted.data[converted.length], '\n');
    std::free(converted.block);

    const std::string marked = write("bom.c", "\xEF\xBB\xBFint;");
    cpp_source_file_record record = record_of(marked);
    ASSERT_TRUE(cpp_open_source_file(&record));
    ASSERT_TRUE(cpp_read_source_file(&engine, &record, 0, "UTF-8"));
    EXPECT_TRUE(record.buffer_valid);
    EXPECT_EQ(text_of(record), "int;");
    // The mark is skipped by moving buffer three bytes on, inside the same allocation. That is why
    // free is given buffer_start and not buffer.
    EXPECT_EQ(record.buffer, record.buffer_start + 3);
    close(record.descriptor);
    std::free(const_cast<unsigned char*>(record.buffer_start));
    EXPECT_TRUE(reports().empty());
}

TEST_F(converted_files, pipes_are_read_until_their_end)
{
    const std::string fifo = directory + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string content;
    for (int i = 0; i < 5000; i++)
        content += "line" + std::to_string(i) + "\n";
    // Opening one end of a named pipe blocks until the other end is opened, so the writer has to
    // be a process of its own.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = open(fifo.c_str(), O_WRONLY);
        const char* p = content.data();
        size_t left = content.size();
        while (fd >= 0 && left > 0) {
            // The :: is needed because the fixture's write(name, content) hides the system call. A
            // call may take fewer bytes than asked, hence the loop over p and left.
            const ssize_t n = ::write(fd, p, left);
            if (n <= 0)
                break;
            p += n;
            left -= size_t(n);
        }
        // _exit skips the exit handlers and stdio buffers copied from the parent, and turns a
        // partial write into status 1.
        _exit(left == 0 ? 0 : 1);
    }
    converted_source converted = cpp_read_converted_source(fifo.c_str(), "UTF-8");
    int status = 0;
    // Waiting before the read would hang, since the child cannot get past its open until the
    // parent opens the pipe for reading.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_EQ(status, 0);
    ASSERT_NE(converted.data, nullptr);
    // Checks the test's own input: the 5000 lines make 43890 bytes, more than the 32768 of four
    // 8192-byte blocks.
    EXPECT_GT(content.size(), 4u * 8192);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(converted.data), converted.length), content);
    std::free(converted.block);
}

TEST_F(converted_files, short_reads_block_devices_and_read_errors_are_reported)
{
    const std::string path = write("shrinking.c", "abcdef\n");
    cpp_source_file_record record = record_of(path);
    ASSERT_TRUE(cpp_open_source_file(&record));
    ASSERT_EQ(truncate(path.c_str(), 3), 0);  // between the status query and the read
    // The open saw 7 bytes and 3 are left. The read still succeeds with what it got and adds a
    // warning.
    ASSERT_TRUE(cpp_read_source_file(&engine, &record, 0, "UTF-8"));
    EXPECT_EQ(text_of(record), "abc");
    close(record.descriptor);
    std::free(const_cast<unsigned char*>(record.buffer_start));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_WARNING);
    EXPECT_EQ(reports()[0].text, path + " is shorter than expected");

    const std::string device_path = "/dev/sda";
    cpp_source_file_record device = record_of(device_path);
    // The record is filled by hand and never opened, so the test does not depend on such a device
    // being present.
    device.mode = S_IFBLK | 0600;
    EXPECT_FALSE(cpp_read_source_file(&engine, &device, 0, "UTF-8"));
    // With no engine the same record fails silently: the count below is 2, the earlier warning and
    // one error.
    EXPECT_FALSE(cpp_read_source_file(nullptr, &device, 0, "UTF-8"));
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[1].text, "/dev/sda is a block device");

    // A descriptor that cannot be read: a directory, posing as a regular file.
    cpp_source_file_record unreadable = record_of(directory);
    unreadable.descriptor = open(directory.c_str(), O_RDONLY);
    ASSERT_GE(unreadable.descriptor, 0);
    // The made-up mode and size get the record past the checks on the kind of file, so that the
    // read itself fails with EISDIR.
    unreadable.mode = S_IFREG | 0600;
    unreadable.size = 10;
    EXPECT_FALSE(cpp_read_source_file(&engine, &unreadable, 0, "UTF-8"));
    EXPECT_FALSE(unreadable.buffer_valid);
    close(unreadable.descriptor);
    ASSERT_EQ(reports().size(), 3u);
    EXPECT_EQ(reports()[2].text, directory + ": Is a directory");
}

TEST_F(converted_files, conversion_failures_with_and_without_a_reader)
{
    // In UTF-16LE the bytes 61 00 are "a" and 00 DC is U+DC00, a low surrogate with no high one
    // before it. The explicit length keeps the null bytes in the string.
    const std::string path = write("bad.c", std::string("a\0\0\xDC", 4));
    cpp_source_file_record record = record_of(path);
    ASSERT_TRUE(cpp_open_source_file(&record));
    // A failed conversion does not fail the read: the part converted before the bad unit is kept
    // and an error is reported.
    EXPECT_TRUE(cpp_read_source_file(&engine, &record, 0, "UTF-16LE"));
    EXPECT_EQ(text_of(record), "a");
    close(record.descriptor);
    std::free(const_cast<unsigned char*>(record.buffer_start));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].text, "failure to convert UTF-16LE to UTF-8");

    // For the same bytes this call gives no data at all, and nothing reaches the engine's hook.
    EXPECT_EQ(cpp_read_converted_source(path.c_str(), "UTF-16LE").data, nullptr);
    EXPECT_EQ(reports().size(), 1u);
}

}  // namespace
