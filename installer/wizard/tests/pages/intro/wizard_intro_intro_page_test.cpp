// The intro page with its tools menu, and the advanced options dialog it opens.
#include "intro_test_support.h"
#include "pages/intro/adv_opts_dialog.h"
#include "pages/intro/intro_page.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The first group of tests drives the page and its tools menu through a wizard. The second builds
// AdvOptsDialog directly on the wizard's answers, so its widgets can be worked without a modal
// loop. Both read the outcome from wizard.answers().
class IntroPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textsAndMenu();
    void alwaysCompleteAndLeadsToTheKeyboard();
    void terminalTwiceStartsTwoTerminals();
    void partitionEditorThroughSudo();
    void missingProgramsAreListedNotRunning_data();
    void missingProgramsAreListedNotRunning();
    void advancedOptionsCancelledChangesNothing();
    void advancedOptionsSaved();

    void subarchChoices();
    void dialogShowsTheDefaults();
    void oneWordValuesRefuseWhiteSpace();
    void architectureChoicesInOrder();
    void ppc64OffersItsSubarchitectures_data();
    void ppc64OffersItsSubarchitectures();
    void otherArchitecturesOfferNone();
    void saveStoresWhatIsShown();
    void urlsRoundTrip();
    void cancelAndEscapeKeepEverything();
};

namespace {

// Null when the page under this id is not an IntroPage; textsAndMenu checks that, and the other
// tests build on it.
IntroPage* introPage(GaldrenWizard& wizard) { return dynamic_cast<IntroPage*>(wizard.page(int(PageId::Intro))); }

QAction* toolAction(GaldrenWizard& wizard, const QString& text)
{
    // Action texts are compared with their "&" mnemonics, so callers must pass "&Terminal" and not
    // "Terminal".
    for (QAction* action : introPage(wizard)->findChild<QMenu*>()->actions()) {
        if (action->text() == text)
            return action;
    }
    // Ends the whole test program, which lets callers trigger the result without a null check.
    qFatal("no tool %s", qPrintable(text));
}

QLabel* labelWithText(QWidget& parent, const QString& text)
{
    // Compares the complete text, markup and mnemonics included, so finding the label also proves
    // its wording. Null means no such label.
    for (QLabel* label : parent.findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

QPushButton* buttonWithText(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The widget a label of the dialog names as its buddy.
template <typename Widget>
Widget* field(QWidget& dialog, const QString& label)
{
    // Going through the buddy ties each input to its caption: a caption without a buddy, or with
    // one of another widget type, gives nullptr just like a missing caption.
    QLabel* found = labelWithText(dialog, label);
    if (!found)
        return nullptr;
    return qobject_cast<Widget*>(found->buddy());
}

// These must match the dialog's captions to the letter, since field() finds the inputs by them.
const QString archLabel = QStringLiteral("Target CPU &architecture:");
const QString subarchLabel = QStringLiteral("Sub-architecture (if applicable):");
const QString versionLabel = QStringLiteral("&Version to install:");
const QString reposLabel = QStringLiteral("URLs for package &repositories:");
const QString keysLabel = QStringLiteral("URLs for package &signing keys:  (<i>must begin with https:</i>)");

QStringList itemTexts(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Reads the number stored behind each item, which is an enum value and need not equal the item's
// position. Data that is no number would read as 0.
QList<int> itemValues(QComboBox* box)
{
    QList<int> values;
    for (int i = 0; i < box->count(); ++i)
        values << box->itemData(i).toInt();
    return values;
}

}  // namespace

// Input is a bare page here, there to give next() somewhere to go.
void IntroPageTest::initTestCase() { keep_only_pages({PageId::Intro}, {PageId::Input}); }

void IntroPageTest::textsAndMenu()
{
    GaldrenWizard wizard;
    IntroPage* page = introPage(wizard);
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Welcome to Tarvel Linux"));
    QVERIFY(!page->pixmap(QWizard::WatermarkPixmap).isNull());

    const QString welcome = QStringLiteral(
        "Thank you for choosing the reliable, secure, libre Tarvel Linux operating environment.  Installation will "
        "take "
        "about 15-30 minutes.\n\nWhen you're ready to answer a few questions, choose Continue or press the F8 key.  To "
        "learn more about the installation procedure, choose Help or press the F1 key at any time.\n\nSystem "
        "Installation "
        "will not modify any data or settings on your computer until the final step.  To exit without modifying your "
        "computer, choose Exit or press the F3 key.\n\nIf you cannot use a mouse, you may press the Tab key to cycle "
        "between input fields.  The currently selected field will be highlighted.");
    // The search is the check of the wording: any difference in the text leaves label null.
    QLabel* label = labelWithText(*page, welcome);
    QVERIFY(label);
    QVERIFY(label->wordWrap());

    QPushButton* button = buttonWithText(*page, QStringLiteral("Launch &Tool..."));
    QVERIFY(button);
    QCOMPARE(button->whatsThis(),
             QStringLiteral("Displays a menu of utilities that you can launch from the Installation Environment."));
    QMenu* menu = button->menu();
    QVERIFY(menu);
    // As a child of the button, the menu is destroyed together with it.
    QCOMPARE(menu->parent(), button);
    QCOMPARE(menu->title(), QStringLiteral("&Tools"));
    QStringList actions;
    for (QAction* action : menu->actions())
        actions << action->text();
    // Compares the order as well as the texts.
    QCOMPARE(actions, QStringList({"&Terminal", "&Partition Editor", "&Web Browser", "&Advanced Options"}));
}

void IntroPageTest::alwaysCompleteAndLeadsToTheKeyboard()
{
    GaldrenWizard wizard;
    wizard.show();
    QCOMPARE(wizard.currentId(), int(PageId::Intro));
    QVERIFY(introPage(wizard)->isComplete());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Input));
}

void IntroPageTest::terminalTwiceStartsTwoTerminals()
{
    // Declared before the wizard and so destroyed after it, which keeps the search path and the
    // scripts in place for as long as the wizard lives.
    FakePrograms programs;
    // exec turns the shell into sleep, so the kill() below hits the long-running process itself.
    // sleep needs its absolute path because PATH holds just the fake programs.
    programs.add(QStringLiteral("xterm"), QStringLiteral("exec /bin/sleep 30"));
    GaldrenWizard wizard;
    toolAction(wizard, QStringLiteral("&Terminal"))->trigger();
    toolAction(wizard, QStringLiteral("&Terminal"))->trigger();

    QCOMPARE(wizard.answers().launched_tools.size(), 2);
    // Each trigger must add a process of its own, not reuse or restart the first.
    QVERIFY(wizard.answers().launched_tools[0] != wizard.answers().launched_tools[1]);
    for (QProcess* tool : wizard.answers().launched_tools) {
        QCOMPARE(tool->parent(), introPage(wizard));
        QVERIFY(tool->waitForStarted());
        QCOMPARE(tool->state(), QProcess::Running);
        QCOMPARE(tool->openMode(), QIODevice::ReadWrite);
    }
    // "Liberation Mono" stands between two bars, which shows that it was passed as one argument in
    // spite of its space.
    const QString arguments = QStringLiteral("-fa|Liberation Mono|-fs|12|-bg|DarkGreen|-fg|White");
    // A started process may not have written its log line yet, so the comparison is retried until
    // both runs appear.
    QTRY_COMPARE(programs.runs(QStringLiteral("xterm")), QStringList({arguments, arguments}));
    for (QProcess* tool : wizard.answers().launched_tools) {
        // Ends the 30-second sleeps at once, and the wait lets each process finish before the
        // wizard destroys it.
        tool->kill();
        tool->waitForFinished();
    }
}

void IntroPageTest::partitionEditorThroughSudo()
{
    FakePrograms programs;
    // This sudo is found and starts, but fails. That differs from a sudo that is absent, which is
    // the first row of missingProgramsAreListedNotRunning.
    programs.add(QStringLiteral("sudo"), QStringLiteral("exit 1"));
    GaldrenWizard wizard;
    toolAction(wizard, QStringLiteral("&Partition Editor"))->trigger();

    QCOMPARE(wizard.answers().launched_tools.size(), 1);
    QProcess* tool = wizard.answers().launched_tools[0];
    QCOMPARE(tool->program(), QStringLiteral("sudo"));  // a failing sudo is not replaced
    // The log shows sudo was given the editor's path as its one argument. It is retried because
    // trigger() need not wait for the script.
    QTRY_COMPARE(programs.runs(QStringLiteral("sudo")), QStringList({"/usr/bin/partitionmanager"}));
    QTRY_COMPARE(tool->state(), QProcess::NotRunning);
}

void IntroPageTest::missingProgramsAreListedNotRunning_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // With no sudo on the search path the editor is expected to be started directly, so its own
    // path becomes the program and the argument list is empty.
    QTest::newRow("partition editor without sudo") << "&Partition Editor"
                                                   << "/usr/bin/partitionmanager" << QStringList();
    QTest::newRow("web browser") << "&Web Browser"
                                 << "netsurf-gtk3" << QStringList();
    QTest::newRow("terminal") << "&Terminal"
                              << "xterm"
                              << QStringList(
                                     {"-fa", "Liberation Mono", "-fs", "12", "-bg", "DarkGreen", "-fg", "White"});
}

void IntroPageTest::missingProgramsAreListedNotRunning()
{
    QFETCH(QString, action);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    FakePrograms programs;  // holds none of them
    GaldrenWizard wizard;
    toolAction(wizard, action)->trigger();

    // A tool that cannot start is still added to the list, so its QProcess can be asked what went
    // wrong.
    QCOMPARE(wizard.answers().launched_tools.size(), 1);
    QProcess* tool = wizard.answers().launched_tools[0];
    QCOMPARE(tool->program(), program);
    QCOMPARE(tool->arguments(), arguments);
    // The editor is named by absolute path, which the replaced PATH does not hide. Where it is
    // installed, the checks for a failed start do not apply.
    if (QFile::exists(program))
        return;  // this machine has the partition editor itself
    // The result is ignored on purpose: the start is expected to fail, and the state and error
    // below tell how.
    tool->waitForStarted(1000);
    QCOMPARE(tool->state(), QProcess::NotRunning);
    QCOMPARE(tool->error(), QProcess::FailedToStart);
}

void IntroPageTest::advancedOptionsCancelledChangesNothing()
{
    GaldrenWizard wizard;
    wizard.show();
    // Taken before the dialog opens, so the comparison holds whatever architecture the wizard
    // starts with.
    const Arch arch = wizard.answers().arch;
    bool seen = false;
    // Set up before the trigger, because the dialog must have been opened, filled in and closed by
    // the time trigger() returns and `seen` is checked.
    on_next_modal([&seen](QWidget* modal) {
        auto* dialog = dynamic_cast<AdvOptsDialog*>(modal);
        // A failing QVERIFY returns from the lambda alone. `seen` then stays false and the test
        // function fails at its own check.
        QVERIFY(dialog);
        seen = true;
        field<QLineEdit>(*dialog, versionLabel)->setText(QStringLiteral("edge"));
        field<QTextEdit>(*dialog, reposLabel)->setPlainText(QStringLiteral("https://mirror.example/repo"));
        buttonWithText(*dialog, QStringLiteral("&Cancel"))->click();
    });
    toolAction(wizard, QStringLiteral("&Advanced Options"))->trigger();

    QVERIFY(seen);
    QCOMPARE(wizard.answers().version, std::string("stable"));
    QVERIFY(wizard.answers().repository_urls.isEmpty());
    QCOMPARE(wizard.answers().arch, arch);
    // Advanced Options opens a dialog inside the wizard and starts no process, so nothing may be
    // listed.
    QVERIFY(wizard.answers().launched_tools.isEmpty());
    QVERIFY2(!introPage(wizard)->findChild<AdvOptsDialog*>(), "the dialog is destroyed when it closes");
}

void IntroPageTest::advancedOptionsSaved()
{
    GaldrenWizard wizard;
    wizard.show();
    on_next_modal([&wizard](QWidget* modal) {
        // The dialog belongs to the intro page, which is also where the cancel test looks for a
        // leftover one.
        QCOMPARE(modal->parentWidget(), introPage(wizard));
        field<QLineEdit>(*modal, versionLabel)->setText(QStringLiteral("edge"));
        buttonWithText(*modal, QStringLiteral("&Save"))->click();
    });
    toolAction(wizard, QStringLiteral("&Advanced Options"))->trigger();
    QCOMPARE(wizard.answers().version, std::string("edge"));
}

void IntroPageTest::oneWordValuesRefuseWhiteSpace()
{
    GaldrenWizard wizard;
    AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
    auto* version = field<QLineEdit>(dialog, versionLabel);
    version->selectAll();
    // Sent key by key: the space and the tab leave no trace while the other characters are kept,
    // giving "edge3".
    QTest::keyClicks(version, QStringLiteral("edge 3\t"));
    QCOMPARE(version->text(), QStringLiteral("edge3"));
    version->selectAll();
    // An insertion is taken or refused as a whole. With everything selected, an accepted paste
    // would have replaced "edge3"; a refused one puts it back.
    version->insert(QStringLiteral("edge ;$(id)"));  // a paste
    QCOMPARE(version->text(), QStringLiteral("edge3"));

    // A URL with white space keeps Save disabled until it is mended.
    QAbstractButton* save = buttonWithText(dialog, QStringLiteral("&Save"));
    QVERIFY(save->isEnabled());
    for (const QString& label : {reposLabel, keysLabel}) {
        auto* edit = field<QTextEdit>(dialog, label);
        // One URL per line: the line break is a separator, but the space in "y z" lies inside the
        // second URL and blocks Save.
        edit->setPlainText(QStringLiteral("https://a.example/x\nhttps://b.example/y z"));
        QVERIFY(!save->isEnabled());
        // The empty line between the URLs is no error. Mending the text here also lets the next
        // field start with Save enabled.
        edit->setPlainText(QStringLiteral("https://a.example/x\n\nhttps://b.example/y"));
        QVERIFY(save->isEnabled());
    }
}

void IntroPageTest::subarchChoices()
{
    // The order matters, because the first entry is what the dialog shows when the stored value is
    // not among the choices.
    const auto ppc64 = subarch_choices(Arch::ppc64);
    QCOMPARE(ppc64.size(), std::size_t(3));
    QCOMPARE(ppc64[0], std::make_pair(QStringLiteral("PowerMac"), Subarch::PowerMac));
    QCOMPARE(ppc64[1], std::make_pair(QStringLiteral("PowerNV"), Subarch::PowerNV));
    QCOMPARE(ppc64[2], std::make_pair(QStringLiteral("pSeries"), Subarch::pSeries));
    // These architectures get a single "None" entry rather than an empty list, so the box still
    // has something to show and save.
    for (Arch other : {Arch::aarch64, Arch::ppc, Arch::x86_64, Arch::UnknownCPU}) {
        const auto choices = subarch_choices(other);
        QCOMPARE(choices.size(), std::size_t(1));
        QCOMPARE(choices[0], std::make_pair(QStringLiteral("None"), Subarch::NoSubarch));
    }
}

void IntroPageTest::dialogShowsTheDefaults()
{
    GaldrenWizard wizard;
    // Set before the dialog is built, since the constructor reads the answers to choose what it
    // shows.
    wizard.answers().arch = Arch::aarch64;
    AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("System Installation Advanced Options"));
    QLabel* warning = labelWithText(
        dialog, "<b>WARNING</b>: Modifying <u>any</u> of the settings on this page may cause installation to fail.");
    QVERIFY(warning);
    QCOMPARE(warning->textFormat(), Qt::RichText);

    QCOMPARE(field<QLineEdit>(dialog, versionLabel)->text(), QStringLiteral("stable"));
    for (const QString& label : {reposLabel, keysLabel}) {
        auto* edit = field<QTextEdit>(dialog, label);
        QVERIFY(edit);
        QVERIFY(edit->toPlainText().isEmpty());
        QVERIFY(!edit->acceptRichText());
        // Equal minimum and maximum fix the height, so the edit cannot grow or shrink with the
        // dialog.
        QCOMPARE(edit->minimumHeight(), 70);
        QCOMPARE(edit->maximumHeight(), 70);
    }
    auto* archBox = field<QComboBox>(dialog, archLabel);
    QCOMPARE(archBox->currentText(), QStringLiteral("64-bit ARM, little-endian (aarch64)"));
    QVERIFY(!archBox->isEditable());
    QCOMPARE(itemTexts(field<QComboBox>(dialog, subarchLabel)), QStringList({"None"}));
    QVERIFY(buttonWithText(dialog, QStringLiteral("&Save")));
    QVERIFY(buttonWithText(dialog, QStringLiteral("&Cancel")));
}

void IntroPageTest::architectureChoicesInOrder()
{
    GaldrenWizard wizard;
    wizard.answers().arch = Arch::UnknownCPU;
    AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
    auto* archBox = field<QComboBox>(dialog, archLabel);
    QCOMPARE(archBox->count(), 11);
    QCOMPARE(archBox->itemText(0), QStringLiteral("64-bit x86 (x86_64)"));
    // Positions and enum values differ: x86_64 comes first but has the value 9. Code that saved
    // the position instead of the item's data would store the wrong architecture.
    QCOMPARE(itemValues(archBox), QList<int>({9, 6, 8, 7, 0, 1, 3, 2, 5, 4, 10}));
    // An unknown architecture has an entry of its own, so it is shown as such and does not fall
    // back to the first item.
    QCOMPARE(archBox->currentText(), QStringLiteral("Native / Default (UnknownCPU)"));
}

void IntroPageTest::ppc64OffersItsSubarchitectures_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("saved");
    // NoSubarch is not offered for ppc64, so the box falls on its first entry and Save stores
    // PowerMac. The other two rows must come back unchanged.
    QTest::newRow("none stored") << int(Subarch::NoSubarch) << "PowerMac" << int(Subarch::PowerMac);
    QTest::newRow("pSeries stored") << int(Subarch::pSeries) << "pSeries" << int(Subarch::pSeries);
    QTest::newRow("PowerNV stored") << int(Subarch::PowerNV) << "PowerNV" << int(Subarch::PowerNV);
}

void IntroPageTest::ppc64OffersItsSubarchitectures()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, saved);
    GaldrenWizard wizard;
    // Opens on an architecture whose one choice is "None". The stored subarchitecture must
    // therefore be looked up again when ppc64 is picked, not just once at construction.
    wizard.answers().arch = Arch::aarch64;
    wizard.answers().subarch = Subarch(stored);
    AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
    auto* archBox = field<QComboBox>(dialog, archLabel);
    auto* subarchBox = field<QComboBox>(dialog, subarchLabel);

    archBox->setCurrentText(QStringLiteral("64-bit PowerPC, big-endian (ppc64)"));
    QCOMPARE(itemTexts(subarchBox), QStringList({"PowerMac", "PowerNV", "pSeries"}));
    // In the order shown the values are PowerMac 1, PowerNV 3 and pSeries 2, so here too the
    // position cannot stand in for the value.
    QCOMPARE(itemValues(subarchBox), QList<int>({1, 3, 2}));
    QCOMPARE(subarchBox->currentText(), shown);

    buttonWithText(dialog, QStringLiteral("&Save"))->click();
    // The click is handled before click() returns, so the result and the answers can be read at
    // once, though the dialog was never shown.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(wizard.answers().arch, Arch::ppc64);
    QCOMPARE(int(wizard.answers().subarch), saved);
}

void IntroPageTest::otherArchitecturesOfferNone()
{
    GaldrenWizard wizard;
    wizard.answers().arch = Arch::ppc64;
    // A value that fits ppc64, so the test can tell whether Save clears it once the architecture
    // no longer has subarchitectures.
    wizard.answers().subarch = Subarch::PowerNV;
    AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
    auto* subarchBox = field<QComboBox>(dialog, subarchLabel);
    QCOMPARE(subarchBox->currentText(), QStringLiteral("PowerNV"));

    // On a box that is not editable, setCurrentText selects the item with exactly this text and
    // does nothing when there is none. A misspelt name would leave ppc64 selected.
    field<QComboBox>(dialog, archLabel)->setCurrentText(QStringLiteral("32-bit MIPS, little-endian (mipsel)"));
    QCOMPARE(itemTexts(subarchBox), QStringList({"None"}));
    buttonWithText(dialog, QStringLiteral("&Save"))->click();
    QCOMPARE(wizard.answers().arch, Arch::mipsel);
    QCOMPARE(wizard.answers().subarch, Subarch::NoSubarch);
}

void IntroPageTest::saveStoresWhatIsShown()
{
    GaldrenWizard wizard;
    AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
    // setText gets past the refusal that typed and pasted white space meets. The spaces must then
    // arrive in the answers untrimmed.
    field<QLineEdit>(dialog, versionLabel)->setText(QStringLiteral(" 3.0 beta "));
    // The address is stored as typed, scheme included.
    field<QTextEdit>(dialog, keysLabel)->setPlainText(QStringLiteral("http://keys.example/distro.asc"));
    buttonWithText(dialog, QStringLiteral("&Save"))->click();
    QCOMPARE(wizard.answers().version, std::string(" 3.0 beta "));
    QCOMPARE(wizard.answers().signing_key_urls, QStringList({"http://keys.example/distro.asc"}));
    QVERIFY2(wizard.answers().repository_urls.isEmpty(), "an empty edit names no repository");
}

void IntroPageTest::urlsRoundTrip()
{
    GaldrenWizard wizard;
    const QStringList repos = {"https://a.example/one", "https://b.example/two", "https://c.example/three"};
    {
        // The inner scope destroys this dialog before the second one is built, so the URLs can
        // reach it through the answers alone.
        AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
        // The text splits at its line breaks into three URLs and two empty pieces, and the empty
        // pieces must not be stored.
        field<QTextEdit>(dialog, reposLabel)->setPlainText(repos.join('\n') + "\n\n");
        buttonWithText(dialog, QStringLiteral("&Save"))->click();
    }
    QCOMPARE(wizard.answers().repository_urls, repos);
    AdvOptsDialog reopened(wizard.answers(), wizard.arch_choices, &wizard);
    // Reopening shows the stored list, one URL per line, without the trailing line breaks typed
    // before.
    QCOMPARE(field<QTextEdit>(reopened, reposLabel)->toPlainText(), repos.join('\n'));
}

void IntroPageTest::cancelAndEscapeKeepEverything()
{
    GaldrenWizard wizard;
    wizard.answers().arch = Arch::aarch64;
    wizard.answers().repository_urls = QStringList({"https://a.example/one"});
    // Both ways out must act alike. The rounds share one wizard, so anything the first let through
    // would also be there in the second.
    for (bool escape : {false, true}) {
        AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
        // Shown first, because the later isVisible() check would prove nothing for a dialog that
        // had never been visible.
        dialog.show();
        // Picking ppc64 also changes the subarchitecture box, so this edit puts two answers at
        // stake, and both are checked below.
        field<QComboBox>(dialog, archLabel)->setCurrentText(QStringLiteral("64-bit PowerPC, big-endian (ppc64)"));
        field<QLineEdit>(dialog, versionLabel)->setText(QStringLiteral("edge"));
        // Saving this would empty the repository list, so the one URL still being there shows that
        // nothing was written.
        field<QTextEdit>(dialog, reposLabel)->clear();
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            buttonWithText(dialog, QStringLiteral("&Cancel"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(wizard.answers().arch, Arch::aarch64);
        QCOMPARE(wizard.answers().subarch, Subarch::NoSubarch);
        QCOMPARE(wizard.answers().version, std::string("stable"));
        QCOMPARE(wizard.answers().repository_urls, QStringList({"https://a.example/one"}));
        QVERIFY(wizard.answers().signing_key_urls.isEmpty());
    }
}

QTEST_MAIN(IntroPageTest)
#include "wizard_intro_intro_page_test.moc"
