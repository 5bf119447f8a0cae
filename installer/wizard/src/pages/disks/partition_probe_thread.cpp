#include "partition_probe_thread.h"

#include <memory>
#include <vector>

namespace {

// The detection screen stays up this long even when the library answers at once.
constexpr int minimum_probe_ms = 1000;
constexpr int interruption_check_ms = 50;

}  // namespace

PartitionProbeThread::PartitionProbeThread(QObject* parent) : QThread(parent) {}

PartitionProbeThread::~PartitionProbeThread() = default;

void PartitionProbeThread::run()
{
    auto disks = std::make_unique<std::vector<Galdren::Plattor::Disk>>();
    *disks = plattor.find_disks(true, true, false);

    // Sleep in small steps so that a closing wizard need not wait the whole time.
    for (int waited = 0; waited < minimum_probe_ms; waited += interruption_check_ms) {
        if (isInterruptionRequested())
            return;  // nobody is left to receive the list
        msleep(interruption_check_ms);
    }
    if (isInterruptionRequested())
        return;
    emit foundDisks(disks.release());
}
