// The commit page: texts, the summary built from the answers, and the
// refusal while a tool still runs.
#include "pages/accounts/commit_page.h"
#include "pages/intro/keymap_table.h"

#include "galdren_wizard/galdren_wizard.h"

#include "answer_stand_ins.h"
#include "modal_watch.h"

#include <QLabel>
#include <QProcess>
#include <QtTest>

// QWizard itself calls initializePage() when a page is entered and validatePage() on Next or
// Finish. The tests call both directly, so no wizard has to be shown or stepped through.
class CommitPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void texts();
    void summary_data();
    void summary();
    void summaryFollowsTheAnswersOnEachRenewal();
    void aRunningToolBlocksInstall();
};

namespace {

// The summary is known by its frame alone: the first label with a Panel shape wins, and null comes
// back when there is none.
QLabel* summary_of(QWizardPage* page)
{
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->frameShape() == QFrame::Panel)
            return label;
    return nullptr;
}

// The whole markup is compared, so the place of the colon counts: it stands inside the bold tag
// for the disk layout and outside it for the rest. The passphrase line is fixed and takes no
// value.
QString summary_text(const QString& disk, const QString& keyboard, const QString& network, const QString& zone,
                     const QString& software, const QString& host)
{
    return QStringLiteral("<br><p><b>Disk Layout:</b> ") + disk + QStringLiteral("</p>\n<p><b>Keyboard Layout</b>: ") +
           keyboard + QStringLiteral("</p>\n<p><b>Networking</b>: ") + network +
           QStringLiteral("</p>\n<p><b>Time Zone</b>: ") + zone +
           QStringLiteral("</p>\n<p><b>Software Selection</b>: ") + software +
           QStringLiteral("</p>\n<p><b>Hostname</b>: ") + host +
           QStringLiteral("</p>\n<p><b>Root Passphrase</b>: <i>[saved]</i></p>\n<br>");
}

}  // namespace

void CommitPageTest::initTestCase() { register_answer_stand_ins(); }

void CommitPageTest::texts()
{
    CommitPage page;
    QCOMPARE(page.title(), QStringLiteral("Begin Installation"));
    QLabel* summary = summary_of(&page);
    QVERIFY(summary);
    QCOMPARE(summary->frameShadow(), QFrame::Sunken);
    QCOMPARE(summary->textFormat(), Qt::RichText);
    QVERIFY(summary->wordWrap());
    // The text comes only with initializePage(), so a new page has an empty summary.
    QVERIFY(summary->text().isEmpty());
    QCOMPARE(summary->whatsThis(),
             QStringLiteral("These are the options you have selected for installation.  Review them, and then choose "
                            "Install to begin the installation process on your computer."));
    bool intro_found = false;
    for (QLabel* label : page.findChildren<QLabel*>())
        intro_found |=
            label->text() ==
            QLatin1String(
                "We have gathered all the information needed to begin installing Tarvel Linux to your computer.  "
                "Choose 'Install' when you are ready to begin the installation procedure.");
    QVERIFY(intro_found);
}

// The erase flag decides the disk text first: with it, the label flag picks between partitioning
// and free space; without it, the text is "Custom Partitioning" whatever the label flag says. The
// interface is named when the network is enabled and there are two of them; none or one gives
// plain "Enabled".
void CommitPageTest::summary_data()
{
    QTest::addColumn<bool>("erase");
    QTest::addColumn<bool>("label");
    QTest::addColumn<bool>("network");
    QTest::addColumn<int>("interfaces");
    QTest::addColumn<int>("software");
    QTest::addColumn<QString>("disk_text");
    QTest::addColumn<QString>("network_text");
    QTest::addColumn<QString>("software_text");
    QTest::newRow("erase, new label, two interfaces")
        << true << true << true << 2 << int(PackageType::Standard) << "Erase and Partition /dev/sda"
        << "Enabled (via eth1)"
        << "Standard";
    QTest::newRow("free space, one interface")
        << true << false << true << 1 << int(PackageType::Mobile) << "Install to Free Space on /dev/sda"
        << "Enabled"
        << "Mobile";
    QTest::newRow("custom partitioning, no network")
        << false << true << false << 2 << int(PackageType::Compact) << "Custom Partitioning"
        << "Disabled"
        << "Compact";
    QTest::newRow("text only") << false << false << false << 0 << int(PackageType::TextOnly) << "Custom Partitioning"
                               << "Disabled"
                               << "Text-Only";
    QTest::newRow("custom software") << false << false << true << 0 << int(PackageType::Custom) << "Custom Partitioning"
                                     << "Enabled"
                                     << "Custom";
    // A software type the page has no name for leaves its text empty, and the rest of the summary
    // is as usual.
    QTest::newRow("unknown software") << false << false << false << 0 << 9 << "Custom Partitioning"
                                      << "Disabled"
                                      << "";
}

void CommitPageTest::summary()
{
    QFETCH(bool, erase);
    QFETCH(bool, label);
    QFETCH(bool, network);
    QFETCH(int, interfaces);
    QFETCH(int, software);
    QFETCH(QString, disk_text);
    QFETCH(QString, network_text);
    QFETCH(QString, software_text);

    GaldrenWizard wizard;
    wizard.answers().erase_disk = erase;
    wizard.answers().create_disklabel = label;
    wizard.answers().auto_disk = "/dev/sda";
    wizard.answers().network_enabled = network;
    wizard.answers().interfaces.clear();
    for (int i = 0; i < interfaces; ++i)
        wizard.answers().interfaces["eth" + std::to_string(i)] = NetworkInterface{};
    // Set for every row of the table, even with one interface or none, which shows that the number
    // of interfaces and not this choice brings in the "(via eth1)".
    wizard.answers().chosen_auto_iface = "eth1";
    wizard.answers().software_type = PackageType(software);
    // The 0 is the keymap row that keymap_row_at() reads below. The host name holds tags to show
    // that they reach the summary as they are.
    set_answers(wizard, 0, QStringLiteral("Europe/Berlin"), QStringLiteral("<b>box</b>"));

    auto* page = dynamic_cast<CommitPage*>(wizard.page(int(PageId::Commit)));
    QVERIFY(page);
    page->initializePage();
    const QString keyboard = QString::fromStdString(keymap_row_at(0)->second);
    QCOMPARE(keyboard, QStringLiteral("Afghani"));
    // Values go in unescaped; the passphrase never appears.
    QCOMPARE(summary_of(page)->text(), summary_text(disk_text, keyboard, network_text, QStringLiteral("Europe/Berlin"),
                                                    software_text, QStringLiteral("<b>box</b>")));
}

void CommitPageTest::summaryFollowsTheAnswersOnEachRenewal()
{
    GaldrenWizard wizard;
    // Looked up by its code so that the test does not depend on the row's place in the table; the
    // code must exist, as the result is dereferenced at once.
    const int german = *keymap_index_of("de");
    set_answers(wizard, german, QStringLiteral("UTC"), QStringLiteral("first"));
    wizard.renewPage(PageId::Commit);
    wizard.page(int(PageId::Commit))->initializePage();
    QVERIFY(
        summary_of(wizard.page(int(PageId::Commit)))->text().contains(QStringLiteral("<b>Hostname</b>: first</p>")));
    QVERIFY(summary_of(wizard.page(int(PageId::Commit)))
                ->text()
                .contains(QStringLiteral("<b>Keyboard Layout</b>: German</p>")));

    // The page is fetched from the wizard again after each renewPage(), so no pointer from before
    // a renewal is used.
    set_answers(wizard, german, QStringLiteral("UTC"), QStringLiteral("second"));
    wizard.renewPage(PageId::Commit);
    wizard.page(int(PageId::Commit))->initializePage();
    QVERIFY(
        summary_of(wizard.page(int(PageId::Commit)))->text().contains(QStringLiteral("<b>Hostname</b>: second</p>")));
}

void CommitPageTest::aRunningToolBlocksInstall()
{
    GaldrenWizard wizard;
    auto* page = dynamic_cast<CommitPage*>(wizard.page(int(PageId::Commit)));

    QProcess never_started;
    QProcess failed;
    failed.start(QStringLiteral("/nonexistent/tool"), QStringList());
    failed.waitForFinished();
    QProcess finished;
    finished.start(QStringLiteral("true"), QStringList());
    QVERIFY(finished.waitForFinished());
    // The three tools are idle in different ways: never started, failed to start and finished.
    // None may block the install, though all are on the list.
    wizard.answers().launched_tools = {&never_started, &failed, &finished};
    QVERIFY(page->validatePage());

    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    // Until the start is confirmed the process may still be starting up; the 30 seconds then
    // outlast the checks.
    QVERIFY(running.waitForStarted());
    wizard.answers().launched_tools.append(&running);
    SeenMessage seen;
    close_next_message(seen);
    QVERIFY(!page->validatePage());
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.parent, static_cast<QWidget*>(&wizard));
    QCOMPARE(seen.title, QStringLiteral("Tool(s) Still Running"));
    QCOMPARE(seen.text, QStringLiteral("You must quit all tools before beginning System Installation."));

    running.kill();
    // kill() does not wait for the process to end, so this line has to. The tool stays on the list
    // and validation passes, so it is the state that counts.
    QVERIFY(running.waitForFinished());
    QVERIFY(page->validatePage());
    // The list holds plain pointers to local objects that are destroyed before the wizard, so it
    // is emptied first.
    wizard.answers().launched_tools.clear();
}

QTEST_MAIN(CommitPageTest)
#include "wizard_accounts_commit_page_test.moc"
