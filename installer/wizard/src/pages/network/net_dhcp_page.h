// Page 12: runs the DHCP client on the chosen interface, then checks that the
// package mirror answers, recognising a captive portal on the way.
#pragma once

#include "galdren_wizard/answer_page.h"

#include <QNetworkAccessManager>
#include <QProcess>

class GaldrenWizard;
class QLabel;
class QNetworkReply;
class QPushButton;
class StepProgressWidget;

class NetDHCPPage : public AnswerPage {
public:
    explicit NetDHCPPage(QWidget* parent = nullptr);
    ~NetDHCPPage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

    void dhcpFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void checkInternet();
    void inetFinished();

private:
    void dhcpFailedToRun(QProcess::ProcessError error);
    void showDhcpLog();
    void authenticate();
    void markComplete();

    StepProgressWidget* steps;
    QLabel* statusLabel;
    QPushButton* logButton;
    QPushButton* authButton;
    QNetworkAccessManager network;
    QNetworkReply* pendingReply = nullptr;
    bool complete = false;
};

// Every forward step towards page 12 meets a freshly built DHCP page, which
// starts its run anew when shown. The page it replaces is left alive (its
// client and its request run to their end) until the wizard goes.
void install_fresh_dhcp_page(GaldrenWizard& wizard);

// The text a reply other than the marker is shown with: its first 512 bytes
// as UTF-8 up to the first NUL, with "..." when the body is longer.
QString unexpected_reply_excerpt(const QByteArray& body);
