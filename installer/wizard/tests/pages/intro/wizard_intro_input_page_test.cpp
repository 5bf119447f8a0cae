// The keyboard layout page: its list, the mandatory field, setxkbmap on
// every pick, and the preselection from a virtual X server's layout.
#include "intro_test_support.h"
#include "pages/intro/input_page.h"
#include "pages/intro/keymap_table.h"
#include "x_rules_names.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QtTest>

// One X server lives for the whole run, while the fake setxkbmap is made anew for each test. Tests
// start without a DISPLAY, and those that need the server set it themselves.
class InputPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void textsAndList();
    void mandatoryUntilAPick();
    void pickRunsSetxkbmap();
    void noDisplayPreselectsNothing();
    void serverLayoutPreselects_data();
    void serverLayoutPreselects();
    void firstShowingPreselects();

private:
    QProcess xServer;
    // Holds a name such as ":99", or stays empty when the server could not be started, in which
    // case the tests that need it are skipped.
    QString display;
    // Held by pointer so that init() can destroy the old one before it builds the next.
    std::unique_ptr<FakePrograms> programs;
};

namespace {

// Null when the page under this id is not an InputPage; textsAndList checks that, the other
// helpers and tests rely on it.
InputPage* inputPage(GaldrenWizard& wizard) { return dynamic_cast<InputPage*>(wizard.page(int(PageId::Input))); }
QListWidget* layoutList(GaldrenWizard& wizard) { return inputPage(wizard)->findChild<QListWidget*>(); }

// A virtual X server of its own, on a display number the server picks; it
// keeps its root properties when its last client goes.
QString startXServer(QProcess& server)
{
    server.setProgram(QStringLiteral("Xvfb"));
    // "-displayfd 1" makes the server write its display number to standard output, which is the
    // pipe read below.
    server.setArguments({"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    server.start();
    if (!server.waitForStarted(5000))
        return {};
    // Waits for a full line, because a read could end in the middle of the number. Each wait may
    // last ten seconds, and a timeout or an early exit gives an empty name.
    while (!server.canReadLine()) {
        if (!server.waitForReadyRead(10000))
            return {};
    }
    // The line "99\n" becomes ":99".
    return ':' + QString::fromLatin1(server.readLine()).trimmed();
}

}  // namespace

void InputPageTest::initTestCase()
{
    keep_only_pages({PageId::Input}, {PageId::Intro, PageId::Firmware});
    // The server has to start here, before the first init() leaves PATH with nothing but the fake
    // directory, where Xvfb would not be found.
    display = startXServer(xServer);
}

void InputPageTest::cleanupTestCase()
{
    xServer.terminate();
    xServer.waitForFinished(5000);
}

// Qt Test calls this before each test function and each data row, so the setxkbmap log starts
// empty every time.
void InputPageTest::init()
{
    programs.reset();  // restores the search path before the next one is made
    programs = std::make_unique<FakePrograms>();
    programs->add(QStringLiteral("setxkbmap"));
    // Keeps a display inherited from the environment, or set by the test before, from preselecting
    // a layout.
    qunsetenv("DISPLAY");
}

void InputPageTest::textsAndList()
{
    GaldrenWizard wizard;
    InputPage* page = inputPage(wizard);
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Keyboard Layout"));
    QVERIFY(!page->pixmap(QWizard::WatermarkPixmap).isNull());
    QLabel* label = page->findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("Choose the layout of your keyboard."));
    QVERIFY(label->wordWrap());

    QListWidget* list = layoutList(wizard);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->whatsThis(),
             QStringLiteral("This is a list of keyboard layouts.  Select one to choose the layout of "
                            "the keyboard you will be using on your Tarvel Linux computer."));
    QCOMPARE(list->count(), 99);
    int row = 0;
    // The list must follow the table's order, since the row number is what the "keymap" field
    // holds: row 70 stands for the table entry at index 70.
    for (const auto& [code, name] : keymap_table) {
        QCOMPARE(list->item(row)->text(), QString::fromStdString(name));
        QCOMPARE(list->item(row)->toolTip(), QString::fromStdString(code));
        ++row;
    }
    // Pins one row by its literal number, which the preselection tests use for "us".
    QCOMPARE(list->item(95)->text(), QStringLiteral("English (US)"));

    auto* testEdit = page->findChild<QLineEdit*>();
    QCOMPARE(testEdit->placeholderText(), QStringLiteral("Type here to test the keyboard layout you've selected."));
    QCOMPARE(testEdit->whatsThis(),
             QStringLiteral("By typing into this box, you can ensure the layout you've selected is the correct one."));
}

void InputPageTest::mandatoryUntilAPick()
{
    GaldrenWizard wizard;
    wizard.show();
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Input));
    // Row -1 is the list's way of saying that nothing is current, which must keep the mandatory
    // field unfilled.
    QCOMPARE(layoutList(wizard)->currentRow(), -1);
    QVERIFY(!inputPage(wizard)->isComplete());
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());

    layoutList(wizard)->setCurrentRow(31);
    QVERIFY(inputPage(wizard)->isComplete());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    QCOMPARE(wizard.field(QStringLiteral("keymap")).toInt(), 31);
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Firmware));
}

void InputPageTest::pickRunsSetxkbmap()
{
    GaldrenWizard wizard;
    QListWidget* list = layoutList(wizard);
    list->setCurrentRow(70);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Japanese (PC-98)"));
    // Compared without retrying, so the page must have waited for setxkbmap to end before
    // setCurrentRow returned. The code goes over whole, slash included, as one argument.
    QCOMPARE(programs->runs(QStringLiteral("setxkbmap")), QStringList({"nec_vndr/jp"}));
    QCOMPARE(wizard.field(QStringLiteral("keymap")).toInt(), 70);

    list->setCurrentRow(70);  // the current item does not change
    QCOMPARE(programs->runs(QStringLiteral("setxkbmap")).size(), 1);
    list->setCurrentRow(22);
    QCOMPARE(programs->runs(QStringLiteral("setxkbmap")), QStringList({"nec_vndr/jp", "de"}));
}

void InputPageTest::noDisplayPreselectsNothing()
{
    GaldrenWizard wizard;
    // Called directly, so the preselection is tested without showing the wizard.
    inputPage(wizard)->initializePage();
    QCOMPARE(layoutList(wizard)->currentRow(), -1);
    QVERIFY(programs->runs(QStringLiteral("setxkbmap")).isEmpty());
}

// A row of -1 means that nothing may be preselected. The server's layout has to equal a table code
// exactly: "us,de" is not split and "US" is not lowered to "us".
void InputPageTest::serverLayoutPreselects_data()
{
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::newRow("us") << true << "us" << 95;
    QTest::newRow("vendor code") << true << "nec_vndr/jp" << 70;
    QTest::newRow("two layouts") << true << "us,de" << -1;
    QTest::newRow("capitals") << true << "US" << -1;
    QTest::newRow("not in the table") << true << "xx" << -1;
    QTest::newRow("empty") << true << "" << -1;
    QTest::newRow("no names") << false << "" << -1;
}

void InputPageTest::serverLayoutPreselects()
{
    if (display.isEmpty())
        QSKIP("no virtual X server (Xvfb) to read a layout from");
    QFETCH(bool, announced);
    QFETCH(QString, layout);
    QFETCH(int, row);
    qputenv("DISPLAY", display.toLatin1());
    // The server outlives the rows and keeps its properties, so each row must write its own layout
    // or withdraw the one left before it.
    QVERIFY(announced ? announce_x_layout(layout.toStdString()) : withdraw_x_layout());

    GaldrenWizard wizard;
    inputPage(wizard)->initializePage();
    QCOMPARE(layoutList(wizard)->currentRow(), row);
    if (row < 0) {
        QVERIFY(programs->runs(QStringLiteral("setxkbmap")).isEmpty());
        return;
    }
    QCOMPARE(wizard.field(QStringLiteral("keymap")).toInt(), row);
    // A preselected layout goes through setxkbmap once, just as a pick by hand does.
    QCOMPARE(programs->runs(QStringLiteral("setxkbmap")), QStringList({layout}));
}

void InputPageTest::firstShowingPreselects()
{
    if (display.isEmpty())
        QSKIP("no virtual X server (Xvfb) to read a layout from");
    qputenv("DISPLAY", display.toLatin1());
    QVERIFY(announce_x_layout("us"));

    GaldrenWizard wizard;
    wizard.show();
    wizard.next();
    QCOMPARE(layoutList(wizard)->currentRow(), 95);
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    layoutList(wizard)->setCurrentRow(22);
    // By default QWizard cleans up a page left through back() and initialises it again on next().
    // The pick of row 22 has to outlast both, and a second preselection would show up as a third
    // run in the log.
    wizard.back();
    wizard.next();
    QCOMPARE(layoutList(wizard)->currentRow(), 22);  // prepared only on the first showing
    QCOMPARE(programs->runs(QStringLiteral("setxkbmap")), QStringList({"us", "de"}));
}

QTEST_MAIN(InputPageTest)
#include "wizard_intro_input_page_test.moc"
