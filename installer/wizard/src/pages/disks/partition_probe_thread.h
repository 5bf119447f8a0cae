// Worker thread that asks the disk library for the machine's disks.
#pragma once

#include <plattor/plattor.h>

#include <QThread>

class PartitionProbeThread : public QThread {
    Q_OBJECT

public:
    explicit PartitionProbeThread(QObject* parent = nullptr);
    ~PartitionProbeThread() override;

signals:
    // `disks` is a new std::vector<Galdren::Plattor::Disk>; the receiver owns it.
    void foundDisks(void* disks);

protected:
    void run() override;

private:
    Galdren::Plattor::Plattor plattor;
};
