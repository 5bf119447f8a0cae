/*
 * Turns raw executor output into typed records. RecordBuffer collects bytes and hands out complete
 * lines, classify_record splits a line at its tabs, and step_for_phase maps the phase found there
 * to a step number.
 */
#include "runner/executor_records.h"

#include <array>

namespace runner {
namespace {

// The index is the step number: "net" is 4. Entry 0 is a filler that step_for_phase skips.
constexpr std::array<const char*, kStepCount> kPhaseNames = {
    "", "validate", "disk", "pre-metadata", "net", "pkgdb", "post-metadata",
};

// The text of `line` between the first `separator` and the next one.
QString field_after_first(const QString& line, const QString& separator)
{
    const int start = line.indexOf(separator);
    if (start < 0)
        return {};
    const int from = start + separator.size();
    const int end = line.indexOf(separator, from);
    return line.mid(from, end < 0 ? -1 : end - from);
}

}  // namespace

QStringList RecordBuffer::append(const QByteArray& bytes)
{
    buffer.append(bytes);
    const int last_line_feed = buffer.lastIndexOf('\n');
    if (last_line_feed < 0)
        return {};
    // The last line feed is left out, so the split adds no empty line at the end: "\n\nx\n" gives
    // "", "" and "x".
    const QByteArray chunk = buffer.left(last_line_feed);
    buffer.remove(0, last_line_feed + 1);
    // A NUL ends the decoded text, and later lines of the same chunk are dropped with it.
    const int nul = chunk.indexOf('\0');
    const QString text = QString::fromUtf8(chunk.constData(), nul < 0 ? chunk.size() : nul);
    return text.split(QLatin1Char('\n'));
}

Record classify_record(const QString& line)
{
    Record record;
    const QString type = field_after_first(line, QStringLiteral("\t"));
    if (type == QLatin1String("step-start")) {
        record.type = RecordType::StepStart;
        const int first_tab = line.indexOf(QLatin1Char('\t'));
        const int second_tab = line.indexOf(QLatin1Char('\t'), first_tab + 1);
        // Everything after the second tab is the phase, further tabs included.
        if (second_tab >= 0)
            record.phase = line.mid(second_tab + 1);
    } else if (type == QLatin1String("step-end")) {
        record.type = RecordType::StepEnd;
    } else if (type == QLatin1String("log")) {
        record.type = RecordType::Log;
        // In "disk: error: no label" this is "error".
        record.level = field_after_first(line, QStringLiteral(": "));
    }
    return record;
}

int step_for_phase(const QString& phase)
{
    for (int step = 1; step < kStepCount; ++step) {
        if (phase == QLatin1String(kPhaseNames[step]))
            return step;
    }
    return 0;
}

bool is_tolerated_network_error(int step, const QString& line)
{
    return step == kNetworkStep && line.endsWith(QLatin1String("service: error: exited abnormally with status 1"));
}

}  // namespace runner
