// The modal picker of a user's avatar among the installed pictures.
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;

class AvatarDialog : public QDialog {
public:
    explicit AvatarDialog(QWidget* parent = nullptr);
    ~AvatarDialog() override;

    // The path of the picture last selected; empty when none ever was.
    QString selectedAvatar() const;

private:
    void fillList();
    void updateSelection();

    QListWidget* picture_list;
    QString selected_path;
};
