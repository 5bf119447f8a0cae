/*
 * Copies a local script line by line into an InterruptibleReplacement, so the target changes only
 * when commit() runs, after the whole source was read and accepted. copy_script() pulls lines from
 * read_line(), whose LineRead result ends the loop and then selects the error to report. Failures
 * go through fail(), which logs one record and supplies the status 1.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "tools/fetcher.h"
#include "tools/interruptible_replacement.h"
#include "tools/script_path.h"

namespace galdren {
namespace {

// Longest line copied; a longer one ends the copy.
constexpr std::size_t kMaxLineBytes = 511;

enum class LineRead {
    Line,
    End,
    TooLong,
    Error
};

// Reads one line, line feed consumed and not stored. NUL bytes are kept.
LineRead read_line(FILE* in, std::string& line)
{
    line.clear();
    for (;;) {
        const int c = std::getc(in);
        if (c == EOF) {
            if (std::ferror(in))
                return LineRead::Error;
            // A last line without a line feed still counts: "ab" before the end gives Line, and
            // the next call finds nothing and gives End.
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n')
            return LineRead::Line;
        // Tested before the byte is stored, so 511 bytes and a line feed pass, while a 512th byte
        // gives TooLong.
        if (line.size() == kMaxLineBytes)
            return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

int fail(const std::string& message, const std::string& detail = "")
{
    output_error("process_local", message, detail);
    return 1;
}

}  // namespace

int copy_script(const std::string& source, const std::string& target)
{
    if (access(source.c_str(), R_OK) != 0)
        return fail(source + " does not exist or is not readable");

    InterruptibleReplacement out(target);
    if (!out.stream())
        return fail(target + " could not be opened for writing");

    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return fail(source + " could not be opened for reading");

    std::string line;
    LineRead result;
    bool written = true;
    bool has_content = false;  // a line that is not empty
    while ((result = read_line(in, line)) == LineRead::Line) {
        // Blank lines are copied but do not count as content: a source of "\n\n" is still refused
        // as empty below.
        has_content = has_content || !line.empty();
        written = std::fwrite(line.data(), 1, line.size(), out.stream()) == line.size() &&
                  std::fputc('\n', out.stream()) != EOF;
        if (!written)
            break;
    }
    std::fclose(in);

    if (!written)
        return fail(target + " could not be written", std::strerror(errno));
    if (result == LineRead::Error)
        return fail("I/O error reading " + source);
    if (result == LineRead::TooLong)
        return fail("line too long while reading " + source);
    if (!has_content)
        return fail(source + " is empty");
    if (!out.commit())
        return fail(target + " could not be written", std::strerror(errno));
    return 0;
}

int process_local(const std::string& source) { return copy_script(source, kScriptPath); }

}  // namespace galdren
