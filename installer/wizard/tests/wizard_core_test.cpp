// The wizard window: pages by id, buttons and keys, exit confirmation, help,
// answers and their defaults, and shutting down with a worker still running.
#include "galdren_wizard/answer_page.h"
#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/script_writer_registry.h"
#include "modal_dialogs.h"
#include "wait_dialog.h"

#include <galdren_common/help_window.h>
#include <galdren_common/wizard_page.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QtTest>

extern "C" {
#include <skalibs/tai.h>
}

#include <atomic>
#include <functional>

// Tests the wizard window with two small pages of its own and a script writer that only counts its
// calls. The page registry is emptied and refilled once, and each test builds its wizard from it.
// Counters and switches are static or global, because the wizard creates the pages and calls the
// writer itself; init resets them before each test. A modal window blocks the call that opens it,
// so a handler is armed with on_next_modal first and the key press, click or call follows.
class WizardCoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void windowTitleSizeAndOptions();
    void buttonTextsAndHelp_data();
    void buttonTextsAndHelp();
    void registeredPagesInIdOrder();
    void keysWalkThroughThePages();
    void installRunsTheScriptWriter();
    void installAsksTheCurrentPageFirst();
    void everyWayOutAsksFirst();
    void exitConfirmedEndsWithStatusOneWritingNothing();
    void helpForThePage();
    void helpOnEveryPage_data();
    void helpOnEveryPage();
    void helpForAPageWithoutHelpFile();
    void noHelpAvailable();
    void answersStartWithTheirDefaults();
    void helpTopics();
    void deadlineClockIsMonotonic();
    void renewPageBuildsAFreshInstance();
    void renewingTheNextPageKeepsTheButtons();
    void pageReachesItsWizard();
    void pagesAreHandedTheAnswers();
    void closingWhileAWorkerRunsWaitsForIt();
    void loadingDialogIgnoresEnterAndEscape();
};

namespace {

// Adds nothing to the base page; it also stands in for page ids that have no page in this test.
class TestPage : public GaldrenWizardPage {};

// The last page; it may refuse to let the wizard finish.
class OtherPage : public AnswerPage {
public:
    bool validatePage() override
    {
        ++validations;
        return !refuses;
    }
    // Static because the wizard builds the instance and renewPage may replace it; the count and
    // the switch hold whichever instance is asked.
    static inline int validations = 0;
    static inline bool refuses = false;
};

int script_writes = 0;
// The result the writer reports. False stands for a failed write, after which the wizard has to
// stay open.
bool script_write_succeeds = false;

bool countingScriptWriter(GaldrenWizard&)
{
    ++script_writes;
    return script_write_succeeds;
}

// Arms a one-time answer to the exit question. The counter is raised only after the box and its
// parent have been recognised, so a different dialog is not counted. The counter must outlive the
// handler, which runs later from a timer.
void answerExitQuestion(QMessageBox::StandardButton answer, int* prompts)
{
    on_next_modal([answer, prompts](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QVERIFY(dynamic_cast<GaldrenWizard*>(box->parentWidget()));
        ++*prompts;
        QCOMPARE(box->windowTitle(), QStringLiteral("Exit Tarvel Linux System Installation"));
        QCOMPARE(box->text(), QStringLiteral("Tarvel Linux has not yet been set up on your computer.  Exiting will "
                                             "reboot your computer.  Do you wish to exit?"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        // No is the default, so pressing Enter without reading does not reboot the computer.
        QVERIFY(box->defaultButton() == box->button(QMessageBox::No));
        QVERIFY(box->button(QMessageBox::Yes));
        box->button(answer)->click();
    });
}

// Copied out of the help window, which is closed before the test compares anything.
struct ShownHelp {
    QString title;
    QString text;
    QWidget* parent = nullptr;
    bool modal = false;
};

// Notes what the next help window shows, then closes it with OK.
void closeNextHelpWindow(ShownHelp* shown)
{
    on_next_modal([shown](QWidget* window) {
        QVERIFY(qobject_cast<GaldrenHelpWindow*>(window));
        shown->title = window->windowTitle();
        // The text as the user sees it, without formatting, taken from the window's text field.
        shown->text = window->findChild<QTextEdit*>()->toPlainText();
        shown->parent = window->parentWidget();
        shown->modal = window->isModal();
        qobject_cast<QDialog*>(window)->accept();
    });
}

// Function keys work through shortcuts with window context, which fire only in the active window.
// A key sent earlier would do nothing, so the helper waits for activation.
void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

void WizardCoreTest::initTestCase()
{
    // Only this test's pages: ids 0 and 2, so that id 1 is a gap.
    for (int id = first_page_id; id <= last_page_id; ++id)
        galdren::unregister_page(PageId(id));
    galdren::register_page(PageId::Intro, []() -> QWizardPage* { return new TestPage; });
    GALDREN_WIZARD_PAGE(PageId::Firmware, OtherPage);
    // Takes the place of a writer that would produce files, so pressing Install leaves nothing
    // behind.
    galdren::register_script_writer(countingScriptWriter);
}

void WizardCoreTest::init()
{
    script_writes = 0;
    script_write_succeeds = false;
    OtherPage::validations = 0;
    OtherPage::refuses = false;
}

// Minimum and maximum size are equal, so the window cannot be resized, and for the same reason it
// has no size grip.
void WizardCoreTest::windowTitleSizeAndOptions()
{
    GaldrenWizard wizard;
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Tarvel Linux System Installation"));
    QCOMPARE(wizard.minimumSize(), QSize(650, 450));
    QCOMPARE(wizard.maximumSize(), QSize(650, 450));
    wizard.show();
    QCOMPARE(wizard.size(), QSize(650, 450));
    // With this option QWizard does not clean up a page on the way back, so returning to it
    // neither resets it nor initialises it again.
    QVERIFY(wizard.testOption(QWizard::IndependentPages));
    QVERIFY(wizard.testOption(QWizard::HaveHelpButton));
    QVERIFY(wizard.testOption(QWizard::NoBackButtonOnStartPage));
    QVERIFY(!wizard.isSizeGripEnabled());
}

// Each row ties a wizard button to its label, its function key and its help text. The enums travel
// as int, which QtTest can store without registering a type.
void WizardCoreTest::buttonTextsAndHelp_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("help");
    QTest::newRow("help") << int(QWizard::HelpButton) << "&Help (F1)" << int(Qt::Key_F1)
                          << "Activates the Help screen.";
    QTest::newRow("exit") << int(QWizard::CancelButton) << "E&xit (F3)" << int(Qt::Key_F3)
                          << "Prompts to close System Installation.";
    QTest::newRow("back") << int(QWizard::BackButton) << "< &Back (F6)" << int(Qt::Key_F6)
                          << "Goes back to the previous page of System Installation.";
    QTest::newRow("continue") << int(QWizard::NextButton) << "Co&ntinue > (F8)" << int(Qt::Key_F8)
                              << "Goes forward to the next page of System Installation.";
    QTest::newRow("install") << int(QWizard::FinishButton) << "&Install (F10)" << int(Qt::Key_F10)
                             << "Completes the information gathering phase of System Installation.";
}

void WizardCoreTest::buttonTextsAndHelp()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, help);
    GaldrenWizard wizard;
    const auto which = QWizard::WizardButton(button);
    QCOMPARE(wizard.buttonText(which), text);
    QCOMPARE(wizard.button(which)->whatsThis(), help);

    // Leads from the key in the data row to the shortcut member, so a shortcut stored under the
    // wrong member fails the key comparison below.
    const std::map<int, QShortcut*> shortcuts = {
        {Qt::Key_F1, wizard.f1_shortcut}, {Qt::Key_F3, wizard.f3_shortcut},   {Qt::Key_F6, wizard.f6_shortcut},
        {Qt::Key_F8, wizard.f8_shortcut}, {Qt::Key_F10, wizard.f10_shortcut},
    };
    QShortcut* shortcut = shortcuts.at(key);
    QVERIFY(shortcut);
    QCOMPARE(shortcut->parent(), &wizard);
    QCOMPARE(shortcut->key(), QKeySequence(key));
    QCOMPARE(shortcut->context(), Qt::WindowShortcut);
    // The button and the key describe the same action, so both must carry the same text.
    QCOMPARE(shortcut->whatsThis(), help);
}

// Id 1 has no page, and the wizard leaves the gap instead of numbering the pages anew.
void WizardCoreTest::registeredPagesInIdOrder()
{
    GaldrenWizard wizard;
    QCOMPARE(wizard.pageIds(), QList<int>({0, 2}));
    QVERIFY(dynamic_cast<TestPage*>(wizard.page(0)));
    QVERIFY(dynamic_cast<OtherPage*>(wizard.page(2)));
    QCOMPARE(wizard.page(0)->parentWidget() != nullptr, true);
}

// A key must do what its button could do at that moment and nothing else. The hidden Install and
// Back are tried on the first page, and Continue on the last.
void WizardCoreTest::keysWalkThroughThePages()
{
    GaldrenWizard wizard;
    showActive(wizard);
    QCOMPARE(wizard.currentId(), 0);
    QVERIFY(!wizard.button(QWizard::BackButton)->isVisible());

    QTest::keyClick(&wizard, Qt::Key_F10);  // Install is hidden before the last page
    QCOMPARE(script_writes, 0);
    QTest::keyClick(&wizard, Qt::Key_F6);  // no Back on the start page
    QCOMPARE(wizard.currentId(), 0);

    QTest::keyClick(&wizard, Qt::Key_F8);
    // Goes from 0 straight to 2: the next page is the one with the next higher id that exists.
    QCOMPARE(wizard.currentId(), 2);
    QTest::keyClick(&wizard, Qt::Key_F8);  // Continue does nothing on the last page
    QCOMPARE(wizard.currentId(), 2);
    QTest::keyClick(&wizard, Qt::Key_F6);
    QCOMPARE(wizard.currentId(), 0);
    QVERIFY(wizard.isVisible());
}

// The writer fails first and succeeds the second time, once through the key and once through the
// button, so both ways are seen to reach it.
void WizardCoreTest::installRunsTheScriptWriter()
{
    GaldrenWizard wizard;
    showActive(wizard);
    wizard.next();
    QCOMPARE(wizard.currentId(), 2);

    QTest::keyClick(&wizard, Qt::Key_F10);
    QCOMPARE(script_writes, 1);
    QVERIFY2(wizard.isVisible(), "a failed write keeps the wizard open");

    script_write_succeeds = true;
    wizard.button(QWizard::FinishButton)->click();
    QCOMPARE(script_writes, 2);
    QVERIFY(!wizard.isVisible());
    // 1 is QDialog::Accepted.
    QCOMPARE(wizard.result(), 1);
}

// The writer is set to succeed, so only the page's refusal can keep the window open. Order
// matters: the page is asked before the writer runs, and a refusal leaves the writer uncalled.
void WizardCoreTest::installAsksTheCurrentPageFirst()
{
    GaldrenWizard wizard;
    showActive(wizard);
    wizard.next();
    OtherPage::refuses = true;
    script_write_succeeds = true;
    QTest::keyClick(&wizard, Qt::Key_F10);
    QCOMPARE(OtherPage::validations, 1);
    QCOMPARE(script_writes, 0);
    QVERIFY(wizard.isVisible());

    OtherPage::refuses = false;
    QTest::keyClick(&wizard, Qt::Key_F10);
    QCOMPARE(OtherPage::validations, 2);  // asked once for each Install
    QCOMPARE(script_writes, 1);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), 1);
}

// Escape, closing the window, F3 and the Cancel button must all lead to the same question.
// Answering No each time leaves the wizard open on page 2, which is why one wizard serves all
// four.
void WizardCoreTest::everyWayOutAsksFirst()
{
    GaldrenWizard wizard;
    showActive(wizard);
    wizard.next();
    int prompts = 0;
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(&wizard, Qt::Key_Escape); },
        [&] { QVERIFY(!wizard.close()); },
        [&] { QTest::keyClick(&wizard, Qt::Key_F3); },
        [&] { wizard.button(QWizard::CancelButton)->click(); },
    };
    for (const auto& leave : ways) {
        const int before = prompts;
        // The message box of the round before took the activation, and the key presses need the
        // wizard to be the active window again.
        QApplication::setActiveWindow(&wizard);
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        answerExitQuestion(QMessageBox::No, &prompts);
        leave();
        // Compared with the count before this round, so a way out that asks twice is noticed as
        // well as one that does not ask.
        QTRY_COMPARE(prompts, before + 1);
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.currentId(), 2);
    }
    QCOMPARE(script_writes, 0);
}

// Confirming the exit ends the event loop with status 1. The test works in an empty temporary
// directory, so that a file written to a relative path would show up there.
void WizardCoreTest::exitConfirmedEndsWithStatusOneWritingNothing()
{
    QTemporaryDir home;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home.path()));
    // The machine may already have this file, so its state is noted now and must be the same at
    // the end.
    const bool script_existed = QFile::exists(QStringLiteral("/etc/galdren/installfile"));
    {
        // The wizard has its own block, so it is destroyed before the files are checked and
        // anything written by its destructor would be seen.
        GaldrenWizard wizard;
        showActive(wizard);
        int prompts = 0;
        answerExitQuestion(QMessageBox::Yes, &prompts);
        // Put off until exec() is running, since ending an event loop has no effect before it has
        // started.
        QTimer::singleShot(0, &wizard, [&wizard] { wizard.reject(); });
        QTimer::singleShot(10000, &wizard, [] { QCoreApplication::exit(99); });  // guard against a hang
        QCOMPARE(QApplication::exec(), 1);
        QCOMPARE(prompts, 1);
        QVERIFY2(wizard.isVisible(), "the event loop ends without hiding the wizard first");
    }
    // Later tests must not be left in a directory that is deleted when this function returns.
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(script_writes, 0);
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(QFile::exists(QStringLiteral("/etc/galdren/installfile")), script_existed);
}

// Opens help by key on page 0 and by button on page 2, so the text is seen to follow the current
// page and not stay with the first one.
void WizardCoreTest::helpForThePage()
{
    GaldrenWizard wizard;
    showActive(wizard);
    ShownHelp shown;
    closeNextHelpWindow(&shown);
    QTest::keyClick(&wizard, Qt::Key_F1);
    QVERIFY2(shown.text.startsWith(QStringLiteral("Welcome to Tarvel Linux!")), qPrintable(shown.text.left(60)));

    wizard.next();
    closeNextHelpWindow(&shown);
    wizard.button(QWizard::HelpButton)->click();
    QVERIFY2(shown.text.startsWith(QStringLiteral("Firmware")), qPrintable(shown.text.left(60)));
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.currentId(), 2);
}

// The heading is the first line of a page's help text. The table has 22 of the 24 topics;
// NetworkWifiAp and NetworkPortal are left out because they have no help file.
void WizardCoreTest::helpOnEveryPage_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("heading");
    const std::pair<PageId, const char*> table[] = {
        {PageId::Intro, "Welcome to Tarvel Linux!"},
        {PageId::Input, "Keyboard Layout Configuration"},
        {PageId::Firmware, "Firmware"},
        {PageId::Partition, "Disk Detection"},
        {PageId::PartitionDisk, "Select Installation Disk"},
        {PageId::PartitionManipulation, "Select Partitioning Type"},
        {PageId::PartitionManual, "Launch Manual Partitioner"},
        {PageId::PartitionMountpoints, "Set Mount Points"},
        {PageId::NetworkStart, "Networking Setup"},
        {PageId::NetworkIface, "Network Interface Selection"},
        {PageId::NetworkWifi, "Configure Your Network"},
        {PageId::NetworkDhcp, "Automatic Network Configuration"},
        {PageId::NetworkManual, "Configure Your Network"},
        {PageId::Datetime, "Date and Time Settings"},
        {PageId::Hostname, "Computer Name"},
        {PageId::PackagesSimple, "Software Selection"},
        {PageId::PackagesCustom, "Software Selection"},
        {PageId::PackagesCustomDefault, "Software Choices"},
        {PageId::Startup, "Startup Configuration"},
        {PageId::Rootpw, "Set Root Passphrase"},
        {PageId::Accounts, "User Accounts"},
        {PageId::Commit, "Begin Installation"},
    };
    for (const auto& [id, heading] : table)
        QTest::addRow("page %d", int(id)) << int(id) << QString::fromLatin1(heading);
}

void WizardCoreTest::helpOnEveryPage()
{
    QFETCH(int, id);
    QFETCH(QString, heading);
    GaldrenWizard wizard;
    // Only pages 0 and 2 are registered, so an empty page is put in for the other ids. Help
    // depends on the id alone.
    if (!wizard.page(id))
        wizard.setPage(id, new TestPage);
    // Has to come before the window is shown, because that is when the wizard goes to its start
    // page.
    wizard.setStartId(id);
    showActive(wizard);
    QCOMPARE(wizard.currentId(), id);
    ShownHelp shown;
    closeNextHelpWindow(&shown);
    QTest::keyClick(&wizard, Qt::Key_F1);
    QCOMPARE(shown.title, QStringLiteral("Galdren Help"));
    QCOMPARE(shown.parent, &wizard);
    QVERIFY(shown.modal);
    // Takes the text up to the first line break.
    QCOMPARE(shown.text.section(QLatin1Char('\n'), 0, 0), heading);
    // Asks for at least 41 more characters, so that a file holding little more than its heading
    // fails.
    QVERIFY2(shown.text.size() > heading.size() + 40, "the heading is followed by the page's text");
}

// This id has a topic but no file behind it: the help window still opens, with no text, and the
// failure is only logged.
void WizardCoreTest::helpForAPageWithoutHelpFile()
{
    GaldrenWizard wizard;
    wizard.setPage(int(PageId::NetworkWifiAp), new TestPage);
    wizard.setStartId(int(PageId::NetworkWifiAp));
    showActive(wizard);
    ShownHelp shown;
    // A starting value that is not empty, so the empty text at the end proves that a window was
    // opened and read.
    shown.text = QStringLiteral("unset");
    closeNextHelpWindow(&shown);
    // Besides keeping the log quiet, ignoreMessage makes the test fail if the message does not
    // come.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^cannot open .*network-wifi-ap-help.txt$"));
    wizard.showHelp();
    QCOMPARE(shown.title, QStringLiteral("Galdren Help"));
    QCOMPARE(shown.text, QString());
}

// Id 40 is not among the topics at all, so a warning box appears in place of the help window that
// a topic without a file gets.
void WizardCoreTest::noHelpAvailable()
{
    GaldrenWizard wizard;
    wizard.setPage(40, new TestPage);
    wizard.setStartId(40);
    showActive(wizard);
    QCOMPARE(wizard.currentId(), 40);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Capturing locals by reference works because the box is opened and closed while the key press
    // below is still being handled.
    on_next_modal([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        QCOMPARE(box->parent(), &wizard);
        box->button(QMessageBox::Ok)->click();
    });
    QTest::ignoreMessage(QtDebugMsg, "no help available for 40");
    QTest::keyClick(&wizard, Qt::Key_F1);
    QCOMPARE(title, QStringLiteral("No Help Available"));
    QCOMPARE(
        text,
        QStringLiteral(
            "Help is not available for the current page.  Consult the Installation Handbook for more information."));
    QCOMPARE(icon, QMessageBox::Warning);
}

// Pins what the wizard assumes before a page has changed anything. For the mirror only its
// presence is checked, not its value.
void WizardCoreTest::answersStartWithTheirDefaults()
{
    GaldrenWizard wizard;
    const WizardAnswers& answers = wizard.answers();
    QCOMPARE(answers.version, std::string("stable"));
    QCOMPARE(answers.kernel_package, std::string("vessa-kernel"));
    QVERIFY(!answers.mirror_domain.empty());
    // The installer assumes the architecture it was built for; the conditional lines check
    // build_arch() itself on two of them.
    QCOMPARE(answers.arch, build_arch());
#if defined(__x86_64__)
    QCOMPARE(answers.arch, Arch::x86_64);
#elif defined(__aarch64__)
    QCOMPARE(answers.arch, Arch::aarch64);
#endif
    QCOMPARE(answers.subarch, Subarch::NoSubarch);
    QVERIFY(answers.install_firmware);
    QVERIFY(answers.install_bootloader);
    QVERIFY(answers.use_eudev);
    QCOMPARE(answers.binsh_provider, BinShProvider::Dash);
    QCOMPARE(answers.init_system, InitSystem::S6LinuxInit);
    QVERIFY(!answers.ipv4.use);
    QVERIFY(!answers.ipv6.use);
    QVERIFY(answers.ipv4.address.isEmpty() && answers.ipv6.dns.isEmpty());
    QVERIFY(answers.repository_urls.isEmpty() && answers.signing_key_urls.isEmpty());
    QVERIFY(answers.disks.empty() && answers.launched_tools.isEmpty() && answers.selected_packages.isEmpty());
    QVERIFY(answers.auto_disk.empty() && answers.chosen_auto_iface.empty() && answers.disk_lines.isEmpty());
    QVERIFY(!answers.erase_disk && !answers.create_disklabel && !answers.network_enabled && !answers.network_dhcp);

    const std::vector<std::pair<QString, Arch>> choices = {
        {"64-bit x86 (x86_64)", Arch::x86_64},
        {"32-bit x86, with MMX (pmmx)", Arch::pmmx},
        {"64-bit PowerPC, big-endian (ppc64)", Arch::ppc64},
        {"32-bit PowerPC, big-endian (ppc)", Arch::ppc},
        {"64-bit ARM, little-endian (aarch64)", Arch::aarch64},
        {"32-bit ARMv7, little-endian (armv7)", Arch::armv7},
        {"64-bit MIPS, big-endian (mips64)", Arch::mips64},
        {"32-bit MIPS, big-endian (mips)", Arch::mips},
        {"64-bit MIPS, little-endian (mips64el)", Arch::mips64el},
        {"32-bit MIPS, little-endian (mipsel)", Arch::mipsel},
        {"Native / Default (UnknownCPU)", Arch::UnknownCPU},
    };
    // Compares the order too, so moving an entry in the choice list fails here.
    QVERIFY(wizard.arch_choices == choices);
    // The numbers behind the enumerators are pinned, so inserting or reordering one is noticed.
    QCOMPARE(int(Arch::x86_64), 9);
    QCOMPARE(int(Arch::UnknownCPU), 10);
    QCOMPARE(int(PackageType::Custom), 4);
    QCOMPARE(int(DesktopType::XFCE), 3);
    QCOMPARE(int(Subarch::PowerNV), 3);
}

// 24 different keys with 0 as the smallest and 23 as the largest mean that each id in between has
// a topic.
void WizardCoreTest::helpTopics()
{
    const auto& topics = GaldrenWizard::help_topics;
    QCOMPARE(topics.size(), std::size_t(24));
    QCOMPARE(topics.begin()->first, 0);
    QCOMPARE(topics.rbegin()->first, 23);
    QCOMPARE(topics.at(int(PageId::Intro)), QStringLiteral("intro"));
    QCOMPARE(topics.at(int(PageId::PartitionManipulation)), QStringLiteral("partition-manipulation"));
    QCOMPARE(topics.at(int(PageId::NetworkWifiAp)), QStringLiteral("network-wifi-ap"));
    QCOMPARE(topics.at(int(PageId::NetworkPortal)), QStringLiteral("network-portal"));
    QCOMPARE(topics.at(int(PageId::PackagesCustomDefault)), QStringLiteral("packages-custom-default"));
    QCOMPARE(topics.at(int(PageId::Commit)), QStringLiteral("commit"));
    for (const auto& [id, topic] : topics) {
        // The topic is the middle of the file name: "intro" leads to intro-help.txt in the
        // built-in resources.
        const bool has_file = QFile::exists(":/wizard_help/resources/" + topic + "-help.txt");
        // True for each id except the two without a help file, so a file that is added or goes
        // missing fails here.
        QCOMPARE(has_file, id != int(PageId::NetworkWifiAp) && id != int(PageId::NetworkPortal));
    }
}

// Building the wizard must switch skalibs from the wall clock to another one. Otherwise setting
// the system time would move deadlines that are already running.
void WizardCoreTest::deadlineClockIsMonotonic()
{
    GaldrenWizard wizard;
    QVERIFY(tain_now != &tain_wallclock_read);
    tain before, after;
    QVERIFY((*tain_now)(&before));
    QVERIFY((*tain_now)(&after));
    // Two readings may be equal; only a step backwards is wrong.
    QVERIFY(!tain_less(&after, &before));
    QVERIFY2(tai_sec(tain_secp(&STAMP)) != 0, "the global time stamp is set with the clock");
}

// By default renewPage puts a new instance under the same id and disposes of the old one.
void WizardCoreTest::renewPageBuildsAFreshInstance()
{
    GaldrenWizard wizard;
    QPointer<QWizardPage> old = wizard.page(2);
    wizard.renewPage(PageId::Firmware);
    QWizardPage* fresh = wizard.page(2);
    // Compared while the old page still exists, so a new page at a reused address cannot be
    // mistaken for it.
    QVERIFY(fresh && fresh != old.data());
    QVERIFY(dynamic_cast<OtherPage*>(fresh));
    // The old page goes only once the event loop runs, hence the wait.
    QTRY_VERIFY(old.isNull());
    wizard.renewPage(PageId::Input);  // nothing registered: stays without a page
    QVERIFY(!wizard.page(1));
}

// Renews page 2 while page 0 is current, first deleting the old instance and then keeping it.
// Without page 2, page 0 would be the last page, and QWizard would offer Install there instead of
// Continue.
void WizardCoreTest::renewingTheNextPageKeepsTheButtons()
{
    GaldrenWizard wizard;
    showActive(wizard);
    QCOMPARE(wizard.currentId(), 0);
    QPointer<QWizardPage> deleted = wizard.page(2);
    wizard.renewPage(PageId::Firmware);
    QPointer<QWizardPage> kept = wizard.page(2);
    wizard.renewPage(PageId::Firmware, GaldrenWizard::OldPage::Keep);
    QTRY_VERIFY(deleted.isNull());
    QVERIFY(!kept.isNull() && kept != wizard.page(2));

    // Page 2 stays the last page; page 0 still leads to it.
    QVERIFY(wizard.button(QWizard::NextButton)->isVisible());
    QVERIFY(!wizard.button(QWizard::FinishButton)->isVisible());
    // The writer would succeed, so an Install key that was wrongly active on page 0 would show in
    // the count.
    script_write_succeeds = true;
    QTest::keyClick(&wizard, Qt::Key_F10);
    QCOMPARE(script_writes, 0);
    QTest::keyClick(&wizard, Qt::Key_F8);
    QCOMPARE(wizard.currentId(), 2);
    QVERIFY(wizard.button(QWizard::FinishButton)->isVisible());
}

// The page finds its wizard only if it sits in a GaldrenWizard. On its own or in a plain QWizard
// it gets null, so callers must be ready for that.
void WizardCoreTest::pageReachesItsWizard()
{
    GaldrenWizard wizard;
    auto* page = static_cast<GaldrenWizardPage*>(wizard.page(0));
    QCOMPARE(page->galdrenWizard(), &wizard);
    TestPage alone;
    QVERIFY(alone.galdrenWizard() == nullptr);
    QWizard plain;
    auto* foreign = new TestPage;
    plain.addPage(foreign);
    QVERIFY(foreign->galdrenWizard() == nullptr);
}

// Pages hold a pointer to the wizard's one set of answers, not a copy, and a renewed page gets the
// same pointer. Outside a wizard the pointer is null.
void WizardCoreTest::pagesAreHandedTheAnswers()
{
    GaldrenWizard wizard;
    QCOMPARE(static_cast<OtherPage*>(wizard.page(2))->answers(), &wizard.answers());
    wizard.renewPage(PageId::Firmware);
    QCOMPARE(static_cast<OtherPage*>(wizard.page(2))->answers(), &wizard.answers());
    OtherPage alone;
    QVERIFY(alone.answers() == nullptr);
}

// Qt aborts the program when a QThread object is destroyed while its thread runs. The worker is a
// child of a page, so deleting the wizard deletes it as well, and the wizard has to wait for the
// thread first.
void WizardCoreTest::closingWhileAWorkerRunsWaitsForIt()
{
    class SlowWorker : public QThread {
    public:
        explicit SlowWorker(std::atomic<bool>& done) : done(done) {}
        void run() override
        {
            // Long enough for the thread to be still running when the wizard is deleted.
            QThread::msleep(300);
            done = true;
        }
        std::atomic<bool>& done;
    };
    // Written by the worker thread and read by the test, hence atomic. It is declared outside the
    // worker, so it can be read after the worker is gone.
    std::atomic<bool> done{false};
    auto* wizard = new GaldrenWizard;
    auto* worker = new SlowWorker(done);
    worker->setParent(wizard->page(0));
    QPointer<SlowWorker> watch(worker);
    worker->start();
    QVERIFY(worker->isRunning());
    delete wizard;  // destroying the thread object under its running thread would abort the program
    // Set as the last step of run(), so it shows that the thread was waited for and not cut off.
    QVERIFY(done);
    QVERIFY(watch.isNull());
}

// The user cannot dismiss this dialog: Escape, Return and Enter are ignored, and close() is
// refused. Code that shows it has to take it away by other means than close().
void WizardCoreTest::loadingDialogIgnoresEnterAndEscape()
{
    WaitDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Loading..."));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    auto* label = dialog.findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("System Installation is loading.\n\nPlease wait a moment."));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(dialog.layout()->itemAt(0)->alignment(), Qt::AlignCenter);
    // Made active first, so that the keys are known to reach the dialog and be ignored there.
    showActive(dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(WizardCoreTest)
#include "wizard_core_test.moc"
