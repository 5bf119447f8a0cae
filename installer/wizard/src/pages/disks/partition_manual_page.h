// Page 6: runs the partition editor with administrator rights before the
// partitions are assigned on the mount page.
#pragma once

#include <galdren_common/wizard_page.h>

class PartitionManualPage : public GaldrenWizardPage {
public:
    explicit PartitionManualPage(QWidget* parent = nullptr);
    ~PartitionManualPage() override;

    // Runs the editor and waits until it is closed.
    static void launchPartitioner();
};
