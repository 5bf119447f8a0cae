// One row of the accounts page: a person's names, passphrase, role and avatar.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class UserAccountWidget : public QWidget {
    Q_OBJECT

public:
    explicit UserAccountWidget(QWidget* parent = nullptr);
    ~UserAccountWidget() override;

    QString userName() const;
    QString personalName() const;
    QString passphrase() const;
    bool isAdmin() const;
    QString avatar() const;

    void setAdmin(bool admin);
    // Blank (nothing entered, not an administrator), or both names given.
    bool isValid() const;

signals:
    void validityChanged();

private:
    void proposeUserName();
    void chooseAvatar();

    QLineEdit* user_name_edit;
    QLineEdit* personal_name_edit;
    QLineEdit* passphrase_edit;
    QPushButton* avatar_button;
    QCheckBox* admin_box;
    QString avatar_path;
    bool user_name_edited = false;
};
