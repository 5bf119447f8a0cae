// Reading the executor's record stream: complete lines are taken from the
// bytes as they arrive, and each line is classified.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace runner {

// Collects standard-error bytes and hands out the complete lines.
class RecordBuffer {
public:
    // Appends `bytes`; returns the lines completed by them (the text before
    // the last line feed, decoded as UTF-8 up to a NUL byte, split at line
    // feeds). The tail after the last line feed waits for more bytes.
    QStringList append(const QByteArray& bytes);

    const QByteArray& pending() const { return buffer; }

private:
    QByteArray buffer;
};

enum class RecordType {
    Other,
    StepStart,
    StepEnd,
    Log
};

struct Record {
    RecordType type = RecordType::Other;
    QString phase;  // StepStart: everything after the second TAB
    QString level;  // Log: between the first ": " and the next one
};

Record classify_record(const QString& line);

// The step a phase name starts: 1 to 6, or 0 for a name the runner does not know.
int step_for_phase(const QString& phase);

// The networking step reports a service ending this way without failing.
bool is_tolerated_network_error(int step, const QString& line);

inline constexpr int kStepCount = 7;
inline constexpr int kNetworkStep = 4;

}  // namespace runner
