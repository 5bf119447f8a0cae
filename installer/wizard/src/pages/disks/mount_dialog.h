// Dialog that asks for one partition, its mount point and an optional new
// file system.
#pragma once

#include <QDialog>
#include <QStringList>

struct WizardAnswers;

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class MountDialog : public QDialog {
public:
    // Partitions and mount points already assigned are not offered.
    MountDialog(const QStringList& assigned_partitions, const QStringList& assigned_mount_points,
                const WizardAnswers* answers, QWidget* parent = nullptr);
    ~MountDialog() override;

    // Only valid while a partition is chosen (the dialog is accepted only then).
    QString partition() const;
    void setPartition(const QString& partition);
    QString mountPoint() const;
    void setMountPoint(const QString& mount_point);
    bool formatPartition() const;
    void setFormatPartition(bool format);
    QString fileSystem() const;
    void setFileSystem(const QString& file_system);

private:
    QListWidget* partition_list = nullptr;
    QComboBox* mount_point_box = nullptr;
    QCheckBox* format_box = nullptr;
    QComboBox* file_system_box = nullptr;
    QPushButton* confirm_button = nullptr;
};
