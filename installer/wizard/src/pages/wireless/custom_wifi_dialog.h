// The dialog that adds a wireless network the scan did not list.
#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CustomWiFiDialog : public QDialog {
    Q_OBJECT

public:
    explicit CustomWiFiDialog(QWidget* parent = nullptr);
    ~CustomWiFiDialog() override;

    QString networkName() const;
    void setNetworkName(const QString& name);
    // The chosen security in the form of a scanned network's flags.
    QStringList securityFlags() const;

    QPushButton* confirm_button;
    QLineEdit* name_edit;
    QButtonGroup* security_group;
    QRadioButton* none_radio;
    QRadioButton* wep_radio;
    QRadioButton* wpa_radio;

private:
    void checkInput();
};
