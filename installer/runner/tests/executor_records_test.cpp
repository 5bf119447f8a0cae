/*
 * Checks how executor output becomes records: the cutting of byte chunks into lines, the reading
 * of type, phase and level from one line, the mapping of phases to steps, and the one network
 * error that is tolerated. The tests call the functions directly, with no process or page
 * involved.
 */
#include "runner/executor_records.h"

#include <gtest/gtest.h>

namespace {

using runner::classify_record;
using runner::RecordBuffer;
using runner::RecordType;

TEST(RecordBuffer, HandsOutOnlyCompleteLines)
{
    RecordBuffer buffer;
    // The chunk ends inside a word, so nothing comes out yet; the next chunk completes that line
    // and a second one, and starts a third.
    EXPECT_TRUE(buffer.append("2026\tstep-st").isEmpty());
    EXPECT_EQ(buffer.append("art\tdisk\n2026\tstep-end\n2026\tlog\tpartial"),
              QStringList({"2026\tstep-start\tdisk", "2026\tstep-end"}));
    EXPECT_EQ(buffer.pending(), QByteArray("2026\tlog\tpartial"));
    // A line feed alone is enough to release the tail that was kept.
    EXPECT_EQ(buffer.append("\n"), QStringList({"2026\tlog\tpartial"}));
    EXPECT_TRUE(buffer.pending().isEmpty());
}

TEST(RecordBuffer, KeepsEmptyLines)
{
    RecordBuffer buffer;
    // Three line feeds give three lines. The last one ends "x" and adds no empty line after it.
    EXPECT_EQ(buffer.append("\n\nx\n"), QStringList({"", "", "x"}));
}

TEST(RecordBuffer, NulEndsTheDecodedTextOfARead)
{
    RecordBuffer buffer;
    // The literal has a NUL inside, so the length comes from sizeof, less one for the terminator.
    // A plain conversion from const char* would stop after "b".
    const char raw[] = "a\tstep-end\nb\0c\td\ne\tstep-end\ntail";
    const QByteArray bytes(raw, sizeof raw - 1);
    // The third line is complete but lies behind the NUL, so it is lost, while the tail after the
    // last line feed is still kept.
    EXPECT_EQ(buffer.append(bytes), QStringList({"a\tstep-end", "b"}));
    EXPECT_EQ(buffer.pending(), QByteArray("tail"));
}

TEST(RecordBuffer, DecodesUtf8)
{
    RecordBuffer buffer;
    EXPECT_EQ(buffer.append("caf\xc3\xa9\n"), QStringList({QString::fromUtf8("caf\xc3\xa9")}));
}

// One input line and what classify_record should make of it. An empty phase or level means that
// the field stays unset.
struct ClassifyCase {
    const char* line;
    RecordType type;
    const char* phase;
    const char* level;
};

TEST(ClassifyRecord, ReadsTypePhaseAndLevel)
{
    // The rows cover the edges: a phase with a tab in it, a step-start with no phase, a step-end
    // whose phase is not kept, a level wrapped in colour codes, a log text with no ": " and a type
    // in the wrong case.
    const ClassifyCase cases[] = {
        {"t\tstep-start\tvalidate", RecordType::StepStart, "validate", ""},
        {"t\tstep-start\tname\twith tab", RecordType::StepStart, "name\twith tab", ""},
        {"t\tstep-start", RecordType::StepStart, "", ""},
        {"t\tstep-end\tdisk", RecordType::StepEnd, "", ""},
        {"t\tlog\tdisk: error: cannot partition", RecordType::Log, "", "error"},
        {"t\tlog\tinternal: info: Installation completed successfully.", RecordType::Log, "", "info"},
        {"t\tlog\tx: \x1b[31;1merror: \x1b[0;1mm\x1b[0m", RecordType::Log, "", "\x1b[31;1merror"},
        {"t\tlog\tno separator", RecordType::Log, "", ""},
        {"t\tlog\tplace: level", RecordType::Log, "", "level"},
        {"t\tSTEP-START\tdisk", RecordType::Other, "", ""},
        {"no tab at all", RecordType::Other, "", ""},
        {"", RecordType::Other, "", ""},
    };
    for (const ClassifyCase& c : cases) {
        const runner::Record record = classify_record(QString::fromUtf8(c.line));
        EXPECT_EQ(record.type, c.type) << c.line;
        EXPECT_EQ(record.phase, QString::fromUtf8(c.phase)) << c.line;
        EXPECT_EQ(record.level, QString::fromUtf8(c.level)) << c.line;
    }
}

TEST(StepForPhase, KnowsTheSixPhasesExactly)
{
    EXPECT_EQ(runner::step_for_phase("validate"), 1);
    EXPECT_EQ(runner::step_for_phase("disk"), 2);
    EXPECT_EQ(runner::step_for_phase("pre-metadata"), 3);
    EXPECT_EQ(runner::step_for_phase("net"), 4);
    EXPECT_EQ(runner::step_for_phase("pkgdb"), 5);
    EXPECT_EQ(runner::step_for_phase("post-metadata"), 6);
    // Matching is exact, so a capital letter is enough to make a phase unknown, and unknown phases
    // give 0.
    EXPECT_EQ(runner::step_for_phase("Disk"), 0);
    EXPECT_EQ(runner::step_for_phase(""), 0);
    EXPECT_EQ(runner::step_for_phase("unknown"), 0);
}

TEST(NetworkException, OnlyDuringTheNetworkStep)
{
    const QString line = "t\tlog\tservice: error: exited abnormally with status 1";
    EXPECT_TRUE(runner::is_tolerated_network_error(4, line));
    // The same line counts as an error in step 5, and in step 4 a single trailing space is enough
    // to break the match.
    EXPECT_FALSE(runner::is_tolerated_network_error(5, line));
    EXPECT_FALSE(runner::is_tolerated_network_error(4, line + " "));
}

}  // namespace
