// The runner's record reader on arbitrary standard-error bytes, cut into
// arbitrary chunks: never a crash, and the tail kept is never a whole line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runner/executor_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runner::RecordBuffer buffer;
    size_t at = 0;
    while (at < size) {
        // The first byte of each chunk says how long the chunk is.
        const size_t length = std::min<size_t>(size - at - 1, data[at] % 64);
        const QByteArray chunk(reinterpret_cast<const char*>(data + at + 1), static_cast<int>(length));
        at += length + 1;
        for (const QString& line : buffer.append(chunk)) {
            const runner::Record record = runner::classify_record(line);
            const int step = runner::step_for_phase(record.phase);
            if (step < 0 || step >= runner::kStepCount)
                std::abort();
            (void)runner::is_tolerated_network_error(step, line);
        }
        if (buffer.pending().contains('\n'))
            std::abort();
    }
    return 0;
}
