/*
 * Runs as a chain of asynchronous steps: initializePage starts the DHCP client, a clean exit leads
 * to checkInternet, and its reply ends in inetFinished. Each handler reports through the step list
 * and the status label, and markComplete lets the user continue. The complete flag is never
 * cleared, so a new run needs a new page. A failed client or a failed request leaves the page
 * incomplete, unless Control was held on entry.
 */
#include "net_dhcp_page.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <galdren_common/help_window.h>
#include <galdren_common/step_progress_widget.h>

#include <QDebug>
#include <QGuiApplication>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <galdren_common/keyboard_return.h>

namespace {

constexpr char dhcp_client[] = "/sbin/dhcpcd";
constexpr char dhcp_log[] = "/var/log/galdren/dhcpcd.log";
constexpr char portal_browser[] = "netsurf-gtk";
constexpr int excerpt_limit = 512;

QString connectivity_url(const std::string& mirror)
{
    return QStringLiteral("http://") + QString::fromStdString(mirror) + QStringLiteral("/galdren.txt");
}

// The match is exact, three bytes in all: "OK" without the newline counts as an unexpected reply.
bool is_marker(const QByteArray& body) { return body == QByteArrayLiteral("OK\n"); }

}  // namespace

QString unexpected_reply_excerpt(const QByteArray& body)
{
    // The limit counts bytes and is applied before decoding, so a huge reply is never converted
    // whole.
    QByteArray head = body.left(excerpt_limit);
    const int nul = head.indexOf('\0');
    if (nul >= 0)
        head.truncate(nul);
    QString excerpt = QString::fromUtf8(head);
    // Tests the whole body, not the cut text: a 600-byte body with a NUL at offset 100 shows 100
    // bytes and "...", while a 50-byte body cut at a NUL gets no dots.
    if (body.size() > excerpt_limit)
        excerpt += QStringLiteral("...");
    return excerpt;
}

NetDHCPPage::NetDHCPPage(QWidget* parent)
    : AnswerPage(parent), steps(new StepProgressWidget), statusLabel(new QLabel),
      logButton(new QPushButton(tr("Review DHCP Log"))), authButton(new QPushButton(tr("Authenticate")))
{
    setTitle(tr("Automatic Network Configuration"));
    setPagePixmap("network");

    statusLabel->setWordWrap(true);
    // The texts quote what the network sent; never render that as markup.
    statusLabel->setTextFormat(Qt::PlainText);
    // The order fixes the step numbers used below: 0 is the address, 1 the connectivity check.
    steps->addStep(tr("Obtain a network address"));
    steps->addStep(tr("Check Internet connectivity"));
    logButton->setHidden(true);
    logButton->setWhatsThis(tr("Opens the DHCP client's log file in a log viewer."));
    authButton->setHidden(true);
    authButton->setWhatsThis(tr("Opens a browser window where you can authenticate to this network."));
    connect(logButton, &QPushButton::clicked, this, [this] { showDhcpLog(); });
    connect(authButton, &QPushButton::clicked, this, [this] { authenticate(); });

    auto* layout = new QVBoxLayout;
    layout->addWidget(steps);
    layout->addSpacing(40);
    layout->addWidget(statusLabel);
    layout->addWidget(logButton, 0, Qt::AlignHCenter);
    layout->addWidget(authButton, 0, Qt::AlignHCenter);
    // The widgets were created without a parent; installing the layout makes the page own them.
    setLayout(layout);
}

NetDHCPPage::~NetDHCPPage() = default;

void NetDHCPPage::initializePage()
{
    const std::string& iface = answers()->chosen_auto_iface;
    // An earlier page must have set the interface; qFatal ends the program otherwise.
    if (iface.empty())
        qFatal("the DHCP page was reached without a chosen interface");

    steps->setStepStatus(0, StepStatus::Current);
    // Holding Control while entering lets the user move on without waiting; the client is started
    // all the same.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        markComplete();

    auto* client = new QProcess(this);
    client->setProgram(QString::fromLatin1(dhcp_client));
    // The path after -j is the file that showDhcpLog opens, and the interface name comes last,
    // after the options.
    client->setArguments({QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("15"), QStringLiteral("-n"),
                          QStringLiteral("-j"), QString::fromLatin1(dhcp_log), QString::fromStdString(iface)});
    // Both signals are needed: a program that cannot be started reports only an error and never
    // finishes. They are connected before start so that no failure is missed.
    connect(client, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) { dhcpFailedToRun(error); });
    connect(client, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this](int exitCode, QProcess::ExitStatus exitStatus) { dhcpFinished(exitCode, exitStatus); });
    client->start(QIODevice::ReadWrite);
}

bool NetDHCPPage::isComplete() const { return complete; }

int NetDHCPPage::nextId() const { return int(PageId::Datetime); }

// After a crash the finished signal follows this one, so dhcpFinished then replaces the text set
// here.
void NetDHCPPage::dhcpFailedToRun(QProcess::ProcessError error)
{
    steps->setStepStatus(0, StepStatus::Issue);
    // The client never ran, so there is no log of this run to offer.
    if (error == QProcess::FailedToStart) {
        statusLabel->setText(
            tr("The Installation Environment is missing a critical component.  dhcpcd could not be loaded."));
        logButton->setHidden(true);
        return;
    }
    statusLabel->setText(tr("The system has encountered an internal issue."));
    logButton->setHidden(false);
}

void NetDHCPPage::dhcpFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    if (exitCode != 0 || exitStatus != QProcess::NormalExit) {
        steps->setStepStatus(0, StepStatus::Issue);
        statusLabel->setText(tr("The system could not obtain an address."));
        logButton->setHidden(false);
        return;
    }
    steps->finishStep(0);
    checkInternet();
}

void NetDHCPPage::checkInternet()
{
    const QUrl url(connectivity_url(answers()->mirror_domain), QUrl::TolerantMode);
    QNetworkRequest request(url);
    // A captive portal answers with a redirect, which must be seen, not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Returns at once; the reply is kept until inetFinished picks it up.
    pendingReply = network.get(request);
    connect(pendingReply, &QNetworkReply::finished, this, [this] { inetFinished(); });
}

void NetDHCPPage::inetFinished()
{
    Q_ASSERT(pendingReply);
    QNetworkReply* reply = pendingReply;
    // Cleared first, so the member never points to a reply that is due for deletion.
    pendingReply = nullptr;
    // The reply is the sender of the signal being handled, so it must not be deleted directly. It
    // stays valid for the reads below until control returns to the event loop.
    reply->deleteLater();

    const QString mirror = QString::fromStdString(answers()->mirror_domain);
    // HTTP error statuses such as 404 arrive here too, not only failed connections.
    if (reply->error() != QNetworkReply::NoError) {
        steps->setStepStatus(1, StepStatus::Issue);
        statusLabel->setText(tr("Couldn't connect to %1: %2").arg(mirror, reply->errorString()));
        return;
    }

    // Looked at before the body, because an unfollowed redirect is not an error and its body would
    // be taken for an unexpected reply.
    const QVariant redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!redirect.isNull()) {
        steps->finishStep(1);
        statusLabel->setText(tr("Received redirect to %2 while connecting to %1.  You may need to authenticate to this "
                                "network before continuing.  Choose 'Authenticate' and close the browser window when "
                                "you have successfully connected.")
                                 .arg(mirror, redirect.toUrl().toString()));
        authButton->setHidden(false);
        // The page completes at once; the user judges when the authentication has worked.
        markComplete();
        return;
    }

    const QByteArray body = reply->readAll();
    if (is_marker(body)) {
        steps->finishStep(1);
        statusLabel->setText(tr("Your computer has successfully connected to the network.  You may now proceed."));
    } else {
        steps->setStepStatus(1, StepStatus::Issue);
        // One call with all three values fills the placeholders in a single pass, so a "%1" inside
        // the reply's text is left as it is.
        statusLabel->setText(tr("Received unexpected %3 byte reply from %1: %2")
                                 .arg(mirror, unexpected_reply_excerpt(body), QString::number(body.size())));
    }
    // An unexpected reply marks the step as an issue but does not hold the user back.
    markComplete();
}

void NetDHCPPage::markComplete()
{
    // Set before the signal, since the wizard responds by asking isComplete.
    complete = true;
    emit completeChanged();
}

void NetDHCPPage::showDhcpLog()
{
    QFile log(QString::fromLatin1(dhcp_log));
    if (!log.open(QIODevice::ReadOnly))  // the viewer then stays empty
        qDebug().noquote() << "cannot open" << log.fileName() << ":" << log.errorString();
    const galdren::KeyboardReturn keyboard_return(this);
    // The window works on the local file object, which outlives it because it was declared
    // earlier.
    GaldrenHelpWindow window(&log, this, true);
    window.setModal(true);
    window.exec();
}

// Returns only when the browser has exited.
void NetDHCPPage::authenticate()
{
    // Nothing in the installer changes the mirror host, so the answers' value
    // is the default one the portal check asked for.
    QProcess::execute(QString::fromLatin1(portal_browser), {connectivity_url(answers()->mirror_domain)});
}

void install_fresh_dhcp_page(GaldrenWizard& wizard)
{
    // The old page is the parent of its client process, so deleting the page would kill a client
    // that is still running.
    wizard.renewPage(PageId::NetworkDhcp, GaldrenWizard::OldPage::Keep);
}

GALDREN_WIZARD_PAGE(PageId::NetworkDhcp, NetDHCPPage);
