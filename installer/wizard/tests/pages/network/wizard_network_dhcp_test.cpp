// The DHCP and connectivity page against a scripted /sbin/dhcpcd and a local
// stand-in for the mirror. Runs inside a private mount namespace in which
// /sbin and /var/log/galdren are empty and writable.
#include "network_test_pages.h"
#include "pages/network/net_dhcp_page.h"
#include "pages/network/networking_page.h"

#include <galdren_common/help_window.h>
#include <galdren_common/step_progress_widget.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// Runs the page as a user meets it, with a shell script as the DHCP client and MirrorStub as the
// web server it then asks. init() restores a client that succeeds and a reply that passes before
// each test, so a test that needs others changes them before it builds a DhcpRun, since showing
// the page starts the steps. The script leaves its arguments, a run count and a log on disk, and
// the stub keeps the raw request. The tests wait for the page's status text and then compare it,
// the step marks, the buttons and these records.
const QString client_path = QStringLiteral("/sbin/dhcpcd");
const QString log_dir = QStringLiteral("/var/log/galdren");
const QString log_path = QStringLiteral("/var/log/galdren/dhcpcd.log");
const QString args_path = QStringLiteral("/var/log/galdren/client-args");
const QString runs_path = QStringLiteral("/var/log/galdren/client-runs");

// Answers every request with one canned HTTP response and keeps the requests.
class MirrorStub : public QTcpServer {
public:
    MirrorStub()
    {
        // Draining the queue in a loop covers several connections that arrive before the signal is
        // handled.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* peer = nextPendingConnection()) {
                // With the peer as context object, the handler goes away together with its socket.
                connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                    // A request can arrive in pieces, so they are gathered until the blank line
                    // that ends the headers. Nothing in the stub empties the buffer; the tests
                    // clear it, which lets them check that no request came at all.
                    request += peer->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    peer->write(response);
                    // disconnectFromHost() sends what is still waiting to be written before it
                    // closes, so the reply is not cut short.
                    peer->disconnectFromHost();
                });
                // Sockets from nextPendingConnection() are children of the server and would
                // otherwise stay until it is destroyed. Deletion is deferred because the socket is
                // still emitting the signal here.
                connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }

    // Sets the reply for the requests that follow. The length is counted from the body, so empty
    // bodies and bodies with NUL bytes are announced correctly: "OK\n" gives Content-Length: 3.
    // Any extra header must bring its own "\r\n", because the blank line that ends the headers is
    // added straight after it.
    void answer(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {})
    {
        response = "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    }

    // Valid only once the server is listening, because the port is picked by the system at that
    // moment.
    std::string host() const { return "127.0.0.1:" + std::to_string(serverPort()); }

    QByteArray request;
    QByteArray response;
};

// A file that cannot be opened reads as empty, so a record the client never wrote fails the
// comparison with the expected text.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the client script. The arguments and the log are overwritten by each run, while the run
// file grows by one line, so it counts the runs. The ending is placed before the exit line and can
// therefore stop the script before it returns the given status.
void write_client(int status, const QByteArray& ending = {})
{
    QFile client(client_path);
    QVERIFY(client.open(QIODevice::WriteOnly | QIODevice::Truncate));
    client.write("#!/bin/sh\n"
                 "printf '%s\\n' \"$@\" > " +
                 args_path.toUtf8() +
                 "\n"
                 "echo run >> " +
                 runs_path.toUtf8() +
                 "\n"
                 "echo 'eth0: leased 10.0.0.5 for 86400 seconds' > " +
                 log_path.toUtf8() + "\n" + ending + "exit " + QByteArray::number(status) + "\n");
    client.close();
    // The interpreter opens the script itself, so it needs read permission as well as execute
    // permission.
    QVERIFY(client.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                  QFile::ExeOther));
}

// Opens a wizard directly on the DHCP page and finds the widgets the tests look at. The answers
// are filled in before show(), because that call enters the start page, and currentPage() is null
// until then.
struct DhcpRun {
    explicit DhcpRun(const std::string& mirror)
    {
        wizard.answers().interfaces = interfaces_of({{"eth0", InterfaceType::Ethernet}});
        wizard.answers().chosen_auto_iface = "eth0";
        wizard.answers().mirror_domain = mirror;
        wizard.setStartId(int(PageId::NetworkDhcp));
        wizard.show();
        page = dynamic_cast<NetDHCPPage*>(wizard.currentPage());
        QVERIFY(page);
        steps = page->findChild<StepProgressWidget*>();
        // Only direct children are searched, because the step widget holds labels of its own.
        // value(0) gives null when there is no label, which the check below catches.
        status = page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).value(0);
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Review DHCP Log"))
                log_button = button;
            if (button->text() == QStringLiteral("Authenticate"))
                auth_button = button;
        }
        QVERIFY(steps && status && log_button && auth_button);
    }

    // Waits until the page has said how its steps ended.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!status->text().isEmpty(), 10000); }

    // Must outlive the pointers below, which refer to widgets inside its page and own nothing.
    GaldrenWizard wizard;
    NetDHCPPage* page = nullptr;
    StepProgressWidget* steps = nullptr;
    QLabel* status = nullptr;
    QPushButton* log_button = nullptr;
    QPushButton* auth_button = nullptr;
};

}  // namespace

// Qt Test calls the private slots by itself: initTestCase() once, init() before each test and each
// data row, and a slot ending in _data to supply the rows of the test it is named after.
class NetDhcpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void constructedState();
    void markerReplyCompletes();
    void unexpectedReplies_data();
    void unexpectedReplies();
    void redirectOffersAuthentication();
    void httpErrorKeepsThePage();
    void unreachableMirror();
    void missingClient();
    void failingClientShowsItsLog_data();
    void failingClientShowsItsLog();
    void controlHeldCompletesAtOnce();
    void everyForwardVisitRunsTheClientAgain();

private:
    // Shows the networking choice for one Ethernet interface and picks Automatic.
    void chooseAutomatic(GaldrenWizard& wizard);

    // One server serves all tests, so its port stays the same; init() resets its request and
    // reply.
    MirrorStub mirror;
    // Holds the browser script and the arguments it records, and is deleted with the test object.
    QTemporaryDir tools;
};

void NetDhcpTest::initTestCase()
{
    // A skip in initTestCase() skips all tests of the class, so no client script is written where
    // these directories are not available.
    if (!QFileInfo(log_dir).isDir() || !QFileInfo(QStringLiteral("/sbin")).isWritable())
        QSKIP("needs the private mounts over /sbin and /var/log/galdren");
    register_only({PageId::NetworkStart, PageId::NetworkDhcp}, {PageId::Datetime});
    QVERIFY(mirror.listen(QHostAddress::LocalHost));
    QVERIFY(tools.isValid());

    // The captive-portal browser: records its arguments.
    QFile browser(tools.filePath(QStringLiteral("netsurf-gtk")));
    QVERIFY(browser.open(QIODevice::WriteOnly));
    // The script finds its own directory through $0 and writes the record beside itself, whatever
    // the working directory is.
    browser.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/browser-args\"\n");
    browser.close();
    QVERIFY(browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Placed first in PATH, the script is found before an installed browser of the same name.
    qputenv("PATH", tools.path().toUtf8() + ':' + qgetenv("PATH"));
}

void NetDhcpTest::init()
{
    mirror.request.clear();
    mirror.answer("200 OK", "OK\n");
    // Leftover records would pass for those of the next test. The client is removed here too, so
    // write_client() has to come after the loop.
    for (const QString& path : {client_path, log_path, args_path, runs_path})
        QFile::remove(path);
    write_client(0);
}

void NetDhcpTest::constructedState()
{
    // The page is built without a wizard and never entered, so this shows the state before any
    // step has started.
    NetDHCPPage page;
    QCOMPARE(page.title(), QStringLiteral("Automatic Network Configuration"));
    QVERIFY(!page.isComplete());
    QCOMPARE(page.nextId(), int(PageId::Datetime));
    auto* steps = page.findChild<StepProgressWidget*>();
    QCOMPARE(steps->stepStatus(0), StepStatus::Pending);
    QCOMPARE(steps->stepStatus(1), StepStatus::Pending);
    QStringList step_texts;
    for (QLabel* label : steps->findChildren<QLabel*>())
        step_texts << label->text();
    QVERIFY(step_texts.contains(QStringLiteral("Obtain a network address")));
    QVERIFY(step_texts.contains(QStringLiteral("Check Internet connectivity")));
    // isHidden() is true only for widgets hidden on purpose. isVisible() would be false for every
    // child here, because the page itself is not shown.
    for (QPushButton* button : page.findChildren<QPushButton*>())
        QVERIFY(button->isHidden());
    QStringList help;
    for (QPushButton* button : page.findChildren<QPushButton*>())
        help << button->whatsThis();
    // findChildren() returns the buttons in the order they were added to the page, so this also
    // fixes the log button before the authentication button.
    QCOMPARE(help, QStringList({"Opens the DHCP client's log file in a log viewer.",
                                "Opens a browser window where you can authenticate to this network."}));
}

void NetDhcpTest::markerReplyCompletes()
{
    DhcpRun run(mirror.host());
    // These two checks belong before settle(): the event loop has not yet had a chance to report
    // the end of the client.
    QCOMPARE(run.steps->stepStatus(0), StepStatus::Current);
    QVERIFY(!run.wizard.button(QWizard::NextButton)->isEnabled());
    run.settle();
    QCOMPARE(run.status->text(),
             QStringLiteral("Your computer has successfully connected to the network.  You may now proceed."));
    QCOMPARE(run.steps->stepStatus(0), StepStatus::Success);
    QCOMPARE(run.steps->stepStatus(1), StepStatus::Success);
    QVERIFY(run.page->isComplete());
    QVERIFY(run.wizard.button(QWizard::NextButton)->isEnabled());
    QVERIFY(run.log_button->isHidden());
    QVERIFY(run.auth_button->isHidden());

    // The script prints one argument per line. The last is the interface chosen in the answers,
    // and the log path is the file the log button opens in failingClientShowsItsLog().
    QCOMPARE(read_file(args_path), QByteArray("-q\n-t\n15\n-n\n-j\n/var/log/galdren/dhcpcd.log\neth0\n"));
    QVERIFY(mirror.request.startsWith("GET /galdren.txt HTTP/1.1\r\n"));
    QVERIFY(mirror.request.contains("Host: " + QByteArray::fromStdString(mirror.host()) + "\r\n"));
}

void NetDhcpTest::unexpectedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no line feed") << QByteArray("OK") << "OK";
    // Only the exact bytes "OK\n" pass; a carriage return before the line feed already makes the
    // reply unexpected.
    QTest::newRow("carriage return") << QByteArray("OK\r\n") << "OK\r\n";
    // The text shown stops after 512 characters and gets three dots, while the count in the
    // message is still 600.
    QTest::newRow("600 bytes") << QByteArray(600, 'a') << QString(512, QLatin1Char('a')) + "...";
    // The length is given because a plain literal would end at the NUL. The message counts all 12
    // bytes but shows only the two before it.
    QTest::newRow("NUL third") << QByteArray("OK\0 and more", 12) << "OK";
    // Catches a message built in several passes, where the markers in the body could be filled in
    // as well.
    QTest::newRow("percent signs") << QByteArray("%1 %2 %3") << "%1 %2 %3";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("markup") << QByteArray("<h1>Connected</h1>") << "<h1>Connected</h1>";
}

void NetDhcpTest::unexpectedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    mirror.answer("200 OK", body);
    DhcpRun run(mirror.host());
    run.settle();
    // The arg() overload with three strings fills all places in one pass, so percent signs in the
    // body stay as they are.
    QCOMPARE(run.status->text(), QStringLiteral("Received unexpected %1 byte reply from %2: %3")
                                     .arg(QString::number(body.size()), QString::fromStdString(mirror.host()), shown));
    QCOMPARE(run.steps->stepStatus(0), StepStatus::Success);
    QCOMPARE(run.steps->stepStatus(1), StepStatus::Issue);
    // Plain text keeps the markup row's tags visible instead of having the label render them.
    QCOMPARE(run.status->textFormat(), Qt::PlainText);
    QVERIFY2(run.page->isComplete(), "an unexpected reply does not keep the user on the page");
    QVERIFY(run.log_button->isHidden());
}

void NetDhcpTest::redirectOffersAuthentication()
{
    // The page has to report this target without following it. The line ends in "\r\n" because
    // answer() adds only the closing blank line.
    mirror.answer("302 Found", "moved", "Location: http://portal.example/login?from=galdren\r\n");
    DhcpRun run(mirror.host());
    run.settle();
    QCOMPARE(
        run.status->text(),
        QStringLiteral("Received redirect to http://portal.example/login?from=galdren while connecting to %1.  You "
                       "may need to authenticate to this network before continuing.  Choose 'Authenticate' and "
                       "close the browser window when you have successfully connected.")
            .arg(QString::fromStdString(mirror.host())));
    QCOMPARE(run.steps->stepStatus(1), StepStatus::Success);
    QVERIFY(run.page->isComplete());
    QVERIFY(!run.auth_button->isHidden());

    // Forgets the request of the first check, so that anything found below was sent after the
    // click.
    mirror.request.clear();
    run.auth_button->click();  // returns once the browser has exited
    // The browser is given the address of the marker file, not the redirect's target, as its
    // single argument.
    QCOMPARE(read_file(tools.filePath(QStringLiteral("browser-args"))),
             "http://" + QByteArray::fromStdString(mirror.host()) + "/galdren.txt\n");
    // Lets a repeated check, if one were started, reach the stub before the request is tested.
    QCoreApplication::processEvents();
    QVERIFY2(mirror.request.isEmpty(), "the check is not repeated");
}

void NetDhcpTest::httpErrorKeepsThePage()
{
    mirror.answer("404 Not Found", "gone");
    DhcpRun run(mirror.host());
    run.settle();
    const QString prefix = QStringLiteral("Couldn't connect to %1: ").arg(QString::fromStdString(mirror.host()));
    // Only the start of the message is fixed here; the next check merely asks that some reason
    // follows it.
    QVERIFY2(run.status->text().startsWith(prefix), qPrintable(run.status->text()));
    QVERIFY(run.status->text().size() > prefix.size());
    QCOMPARE(run.steps->stepStatus(1), StepStatus::Issue);
    QVERIFY(!run.page->isComplete());
    QVERIFY(!run.wizard.button(QWizard::NextButton)->isEnabled());
    QVERIFY(run.log_button->isHidden());
}

void NetDhcpTest::unreachableMirror()
{
    // Listening and closing again yields a port that was free a moment ago, so the connection is
    // refused without relying on a fixed number.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const std::string host = "127.0.0.1:" + std::to_string(closed.serverPort());
    closed.close();
    DhcpRun run(host);
    run.settle();
    QVERIFY(
        run.status->text().startsWith(QStringLiteral("Couldn't connect to %1: ").arg(QString::fromStdString(host))));
    QVERIFY(!run.page->isComplete());
}

void NetDhcpTest::missingClient()
{
    // init() has just written the client, so it must be removed before the page is shown.
    QFile::remove(client_path);
    DhcpRun run(mirror.host());
    run.settle();
    QCOMPARE(
        run.status->text(),
        QStringLiteral("The Installation Environment is missing a critical component.  dhcpcd could not be loaded."));
    QCOMPARE(run.steps->stepStatus(0), StepStatus::Issue);
    // The second step is never begun when the first fails, which the empty request below confirms.
    QCOMPARE(run.steps->stepStatus(1), StepStatus::Pending);
    QVERIFY(run.log_button->isHidden());
    QVERIFY(!run.page->isComplete());
    QVERIFY(mirror.request.isEmpty());
}

void NetDhcpTest::failingClientShowsItsLog_data()
{
    QTest::addColumn<int>("exit_status");
    QTest::addColumn<QByteArray>("ending");
    QTest::newRow("non-zero exit") << 1 << QByteArray();
    // The shell kills itself before it reaches "exit 0", so the page has to notice how the process
    // ended and not only its exit code.
    QTest::newRow("crash") << 0 << QByteArray("kill -KILL $$\n");
}

void NetDhcpTest::failingClientShowsItsLog()
{
    QFETCH(int, exit_status);
    QFETCH(QByteArray, ending);
    write_client(exit_status, ending);
    DhcpRun run(mirror.host());
    QTRY_COMPARE_WITH_TIMEOUT(run.status->text(), QStringLiteral("The system could not obtain an address."), 10000);
    QCOMPARE(run.steps->stepStatus(0), StepStatus::Issue);
    QCOMPARE(run.steps->stepStatus(1), StepStatus::Pending);
    QVERIFY(!run.log_button->isHidden());
    QVERIFY(!run.page->isComplete());
    QVERIFY(mirror.request.isEmpty());

    QString title;
    QString text;
    QWidget* parent = nullptr;
    // The handler is set up before the click, because the window opens during the click. It copies
    // what it sees into locals and closes the window with accept(), so the values can be compared
    // after click() has returned.
    on_next_modal([&](QWidget* window) {
        QVERIFY(qobject_cast<GaldrenHelpWindow*>(window));
        title = window->windowTitle();
        text = window->findChild<QTextEdit*>()->toPlainText();
        parent = window->parentWidget();
        qobject_cast<QDialog*>(window)->accept();
    });
    run.log_button->click();
    QCOMPARE(title, log_path);
    // This is the line the script wrote before it failed, so the viewer shows the file of this
    // run.
    QCOMPARE(text, QStringLiteral("eth0: leased 10.0.0.5 for 86400 seconds\n"));
    QCOMPARE(parent, run.page);
}

void NetDhcpTest::chooseAutomatic(GaldrenWizard& wizard)
{
    wizard.answers().interfaces = interfaces_of({{"eth0", InterfaceType::Ethernet}});
    wizard.answers().mirror_domain = mirror.host();
    wizard.setStartId(int(PageId::NetworkStart));
    wizard.show();
    // The first radio button is the automatic choice, which the next line confirms through the
    // answers. The wizard is left on the start page, so the caller decides how to go on.
    QTest::mouseClick(wizard.currentPage()->findChildren<QRadioButton*>().value(0), Qt::LeftButton);
    QVERIFY(wizard.answers().network_dhcp);
}

void NetDhcpTest::controlHeldCompletesAtOnce()
{
    // With a client that fails, the page cannot be complete because of a successful check.
    write_client(1);
    GaldrenWizard wizard;
    chooseAutomatic(wizard);
    // The key goes down before next() and up after it, so it is held at the moment the page is
    // entered.
    QTest::keyPress(&wizard, Qt::Key_Control, Qt::ControlModifier);
    wizard.next();
    QTest::keyRelease(&wizard, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(wizard.currentId(), int(PageId::NetworkDhcp));
    auto* page = dynamic_cast<NetDHCPPage*>(wizard.currentPage());
    // Checked without waiting, before the client's failure has been handled. The wait below then
    // lets that failure arrive.
    QVERIFY(page->isComplete());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    auto* status = page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).value(0);
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("The system could not obtain an address."), 10000);
    QVERIFY2(page->isComplete(), "a failure later does not take the way on back");
}

void NetDhcpTest::everyForwardVisitRunsTheClientAgain()
{
    GaldrenWizard wizard;
    chooseAutomatic(wizard);
    wizard.next();
    // A QPointer becomes null when its page is deleted, which the last check of this test relies
    // on.
    QPointer<QWizardPage> first = wizard.currentPage();
    QTRY_VERIFY_WITH_TIMEOUT(first->isComplete(), 10000);
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Datetime));
    // Going back to a page does not initialize it again, so the run file still holds one line.
    wizard.back();
    QCOMPARE(wizard.currentPage(), first.data());
    QCOMPARE(read_file(runs_path), QByteArray("run\n"));

    // From the start page, next() is a new forward visit: it brings another page object, which
    // begins incomplete and adds a second line to the run file.
    wizard.back();
    wizard.next();
    QPointer<QWizardPage> second = wizard.currentPage();
    QVERIFY(second != first);
    QVERIFY(!second->isComplete());
    QTRY_VERIFY_WITH_TIMEOUT(second->isComplete(), 10000);
    QCOMPARE(read_file(runs_path), QByteArray("run\nrun\n"));
    // The first page still exists, so the difference found above is between two live pages and not
    // between a page and null.
    QVERIFY(first);
}

// Supplies main() with a QApplication. The moc file is included below it because the class with
// Q_OBJECT is defined in this source file.
QTEST_MAIN(NetDhcpTest)
#include "wizard_network_dhcp_test.moc"
