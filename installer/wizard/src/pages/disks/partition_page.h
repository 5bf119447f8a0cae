// Page 3: detects the machine's disks on a worker thread, then moves on to
// the disk selection page built from the result.
#pragma once

#include "galdren_wizard/answer_page.h"

class GaldrenWizard;
class PartitionProbeThread;
class QLabel;
class QProgressBar;
class QPushButton;

class PartitionPage : public AnswerPage {
public:
    explicit PartitionPage(QWidget* parent = nullptr);
    ~PartitionPage() override;

    void initializePage() override;
    bool isComplete() const override;

    // Starts a detection; also the "Rescan Devices" action.
    void startProbe();
    // Takes over the std::vector<Galdren::Plattor::Disk> a probe allocated.
    void finishProbe(void* disks);

private:
    void returnToThisPage(GaldrenWizard& wizard);

    QLabel* status_label = nullptr;
    QProgressBar* busy_bar = nullptr;
    QPushButton* rescan_button = nullptr;
    PartitionProbeThread* probe_thread = nullptr;
    bool complete = false;
};
