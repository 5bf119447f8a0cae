// The software selection page and the system defaults page: the choices they
// write into the wizard, the desktop preselection and the Custom path.
#include "label_texts.h"
#include "only_pages.h"
#include "pages/system/pkg_defaults_page.h"
#include "pages/system/pkg_simple_page.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

// Each test builds its own wizard or page, so no test sees another's choices. What the tests do
// share is the process environment and the page set chosen in initTestCase(). The tests of the
// wizard drive it as a user would, by clicking radio buttons and moving with next() and back(),
// then compare wizard.answers() with the buttons that are checked.
class SoftwarePagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void desktopFromTheEnvironment_data();
    void desktopFromTheEnvironment();
    void simplePageTexts();
    void descriptionsSitBesideTheirButtons();
    void setButtonsWriteTheWizard();
    void switchingTabsChangesNothing();
    void nextPageBySet();
    void defaultsPageTexts();
    void firstCustomVisitShowsTheDefaults();
    void choicesKeptWhenGoingBackAndForth();
    void customAgainRebuildsTheDefaultsPage();
    void anotherSetResetsTheDefaults();
};

namespace {

// findChildren() searches the whole widget tree, so buttons inside tab pages are found too. The
// text must match exactly, mnemonic ampersand included: "C&ustom" is found, "Custom" is not. Gives
// null when nothing matches.
QRadioButton* button(QWidget* page, const QString& text)
{
    for (QRadioButton* candidate : page->findChildren<QRadioButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Searches the current page only, so the wizard must already be on the page that holds the button.
// QVERIFY2 returns from this helper alone: after a missing button the test is marked failed, but
// the calling function still runs on.
void click(QWizard& wizard, const QString& text)
{
    QRadioButton* target = button(wizard.currentPage(), text);
    QVERIFY2(target, qPrintable(text));
    // click() also works for a button on a tab that isn't in front, so callers needn't switch tabs
    // first.
    target->click();
}

// In the page's child order.
QStringList checked_buttons(QWidget* page)
{
    QStringList on;
    for (QRadioButton* candidate : page->findChildren<QRadioButton*>()) {
        if (candidate->isChecked())
            on << candidate->text();
    }
    return on;
}

// Sorted: the tabs change the child order of the software page.
QStringList checked_choices(QWidget* page)
{
    QStringList on = checked_buttons(page);
    // The ampersand sorts before letters and "C" before "K", so a set such as "&Standard" or
    // "C&ustom" comes ahead of the desktop name in the expected lists.
    on.sort();
    return on;
}

}  // namespace

void SoftwarePagesTest::initTestCase()
{
    // The first list holds the two pages under test. The tests know the two pages in the second
    // list only by their ids, as places the wizard passes through or ends on.
    keep_only_pages({PageId::PackagesSimple, PageId::PackagesCustomDefault}, {PageId::PackagesCustom, PageId::Startup});
}

// QtTest calls this after each test and each data row, failed ones included. The "unset" row
// relies on it: that row sets nothing itself and follows seven rows that do. The tests that expect
// KDE Plasma without choosing a desktop rely on it too.
void SoftwarePagesTest::cleanup() { qunsetenv("XDG_CURRENT_DESKTOP"); }

void SoftwarePagesTest::desktopFromTheEnvironment_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // The enum value travels as an int, a type QtTest's data table can hold without further
    // registration.
    QTest::addColumn<int>("type");
    QTest::newRow("MATE") << true << QByteArray("MATE") << "MATE" << int(DesktopType::MATE);
    QTest::newRow("LXQt") << true << QByteArray("LXQt") << "LXQt" << int(DesktopType::LXQt);
    QTest::newRow("XFCE") << true << QByteArray("XFCE") << "XFCE" << int(DesktopType::XFCE);
    QTest::newRow("KDE") << true << QByteArray("KDE") << "KDE Plasma" << int(DesktopType::KDE);
    // The match is case-sensitive: "mate" isn't taken for MATE and ends at KDE Plasma, the
    // fallback.
    QTest::newRow("lower case") << true << QByteArray("mate") << "KDE Plasma" << int(DesktopType::KDE);
    // The value is compared whole and not split at the colon, so a list that starts with XFCE
    // still falls back to KDE Plasma.
    QTest::newRow("two desktops") << true << QByteArray("XFCE:GNOME") << "KDE Plasma" << int(DesktopType::KDE);
    QTest::newRow("empty") << true << QByteArray("") << "KDE Plasma" << int(DesktopType::KDE);
    // The set flag keeps a missing variable apart from an empty one; both must give the fallback.
    QTest::newRow("unset") << false << QByteArray() << "KDE Plasma" << int(DesktopType::KDE);
}

void SoftwarePagesTest::desktopFromTheEnvironment()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QFETCH(int, type);
    // The variable has to be in place before the wizard is made and shown, as the preselection
    // comes from it.
    if (set)
        qputenv("XDG_CURRENT_DESKTOP", value);
    GaldrenWizard wizard;
    wizard.answers().software_type = PackageType::TextOnly;
    // Both answers start out different from what the row expects, so the checks below pass only if
    // showing the page writes them. XFCE differs from the expected desktop in every row but its
    // own, and that row starts from KDE instead.
    wizard.answers().desktop_type = DesktopType::XFCE;
    if (expected == QStringLiteral("XFCE"))
        wizard.answers().desktop_type = DesktopType::KDE;
    wizard.show();
    QCOMPARE(checked_choices(wizard.currentPage()), QStringList({"&Standard", expected}));
    QCOMPARE(int(wizard.answers().desktop_type), type);
    QCOMPARE(wizard.answers().software_type, PackageType::Standard);
}

void SoftwarePagesTest::simplePageTexts()
{
    // The page is built on its own here, without a wizard: its texts, tabs and buttons must exist
    // as soon as it is constructed.
    PkgSimplePage page;
    QCOMPARE(page.title(), QStringLiteral("Software Selection"));
    const QStringList texts = label_texts(page);
    QVERIFY(texts.contains(
        QStringLiteral("Select the software you want to install on this computer.\n\nYou can install and "
                       "uninstall more software at any time using the Package Manager.  For more information, see "
                       "the User Handbook in Online Help.")));

    const struct {
        const char* button;
        const char* description;
    } sets[] = {
        {"&Standard", "Desktop environment and full software suite."},
        {"&Mobile", "Standard + extra software for portable computers."},
        {"&Compact", "Desktop environment and lightweight utilities only."},
        {"&Text-Only", "Includes only text-mode support.  Select for servers, or computers with very limited "
                       "resources."},
        {"C&ustom", "Customise the packages installed on your computer."},
    };
    for (const auto& set : sets) {
        QRadioButton* set_button = button(&page, QString::fromLatin1(set.button));
        QVERIFY2(set_button, set.button);
        QCOMPARE(set_button->whatsThis(), QString::fromLatin1(set.description));
        QCOMPARE(set_button->iconSize(), QSize(32, 32));
        QLabel* description = nullptr;
        // The description is found through its buddy link to the button, not by its text, so this
        // also proves that each label belongs to the right set.
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (label->buddy() == set_button)
                description = label;
        }
        QVERIFY(description);
        QCOMPARE(description->text(), QString::fromLatin1(set.description));
        QCOMPARE(description->indent(), 40);
        QVERIFY(description->wordWrap());
    }
    for (const char* desktop : {"KDE Plasma", "LXQt", "MATE", "XFCE"})
        QVERIFY(button(&page, QString::fromLatin1(desktop)));

    auto* tabs = page.findChild<QTabWidget*>();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Desktop"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Text/Server"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Custom"));
    QVERIFY(tabs->widget(1)->isAncestorOf(button(&page, QStringLiteral("&Text-Only"))));
    QVERIFY(tabs->widget(2)->isAncestorOf(button(&page, QStringLiteral("C&ustom"))));
    QVERIFY(tabs->widget(0)->isAncestorOf(button(&page, QStringLiteral("&Compact"))));
}

void SoftwarePagesTest::descriptionsSitBesideTheirButtons()
{
    GaldrenWizard wizard;
    // Starts straight at the software page, whatever page the wizard would otherwise open with.
    wizard.setStartId(int(PageId::PackagesSimple));
    wizard.show();
    auto* tabs = wizard.currentPage()->findChild<QTabWidget*>();
    QVERIFY(tabs);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QWidget* shown = tabs->widget(tab);
        // A tab page gets its real geometry only once it is shown and laid out. Without switching
        // to it and letting the pending events run, the rectangles below could hold stale sizes.
        QCoreApplication::processEvents();
        for (QLabel* description : shown->findChildren<QLabel*>()) {
            // Each label on a tab must have a radio button as its buddy. A label with no buddy, or
            // with another kind of widget, gives null and fails the next check.
            auto* set = qobject_cast<QRadioButton*>(description->buddy());
            QVERIFY(set);
            // Both rectangles are mapped to the tab page, so they can be compared even if the two
            // widgets have different parents.
            const QRect button_area(set->mapTo(shown, QPoint(0, 0)), set->size());
            const QRect description_area(description->mapTo(shown, QPoint(0, 0)), description->size());
            // On the button's row, right of it: the text's middle within the button's height.
            QVERIFY2(description_area.left() >= button_area.right(), qPrintable(description->text()));
            // QRect's right() and bottom() name the last pixel inside. A button with top 10 and
            // height 40 has bottom 49, so a middle from 10 to 49 passes.
            const int middle = description_area.center().y();
            QVERIFY2(middle >= button_area.top() && middle <= button_area.bottom(), qPrintable(description->text()));
        }
    }
}

void SoftwarePagesTest::setButtonsWriteTheWizard()
{
    GaldrenWizard wizard;
    wizard.show();
    // Standard comes last because the page already starts with it; clicked first, it would prove
    // nothing. In this order every click has to change the answer.
    const struct {
        const char* text;
        PackageType type;
    } sets[] = {{"&Mobile", PackageType::Mobile},
                {"&Compact", PackageType::Compact},
                {"&Text-Only", PackageType::TextOnly},
                {"C&ustom", PackageType::Custom},
                {"&Standard", PackageType::Standard}};
    for (const auto& set : sets) {
        click(wizard, QString::fromLatin1(set.text));
        QCOMPARE(wizard.answers().software_type, set.type);
    }
    // The set buttons are exclusive across the tabs.
    click(wizard, QStringLiteral("C&ustom"));
    QCOMPARE(checked_choices(wizard.currentPage()), QStringList({"C&ustom", "KDE Plasma"}));
    // Desktops and sets are separate choices: picking a desktop here leaves Custom checked, just
    // as picking Custom left KDE Plasma checked.
    click(wizard, QStringLiteral("XFCE"));
    QCOMPARE(wizard.answers().desktop_type, DesktopType::XFCE);
    click(wizard, QStringLiteral("LXQt"));
    QCOMPARE(wizard.answers().desktop_type, DesktopType::LXQt);
    // A set without a desktop keeps the desktop.
    click(wizard, QStringLiteral("&Text-Only"));
    QCOMPARE(wizard.answers().desktop_type, DesktopType::LXQt);
}

void SoftwarePagesTest::switchingTabsChangesNothing()
{
    GaldrenWizard wizard;
    wizard.show();
    auto* tabs = wizard.currentPage()->findChild<QTabWidget*>();
    // Brings the Custom and Text/Server tabs to the front without clicking a button in them. Only
    // a click may change the set, so Standard must remain.
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(1);
    QCOMPARE(wizard.answers().software_type, PackageType::Standard);
}

void SoftwarePagesTest::nextPageBySet()
{
    GaldrenWizard wizard;
    wizard.show();
    click(wizard, QStringLiteral("&Text-Only"));
    // nextId() has to follow the click at once, while the wizard is still on the page. Text-Only
    // skips both custom pages; Custom leads through PackagesCustom and PackagesCustomDefault
    // before reaching Startup.
    QCOMPARE(wizard.currentPage()->nextId(), int(PageId::Startup));
    click(wizard, QStringLiteral("C&ustom"));
    QCOMPARE(wizard.currentPage()->nextId(), int(PageId::PackagesCustom));
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesCustom));
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesCustomDefault));
    QCOMPARE(wizard.nextId(), int(PageId::Startup));

    // A fresh wizard, since the first one has already walked the Custom path and has those pages
    // in its history.
    GaldrenWizard text_only;
    text_only.show();
    click(text_only, QStringLiteral("&Text-Only"));
    text_only.next();
    QCOMPARE(text_only.currentId(), int(PageId::Startup));
}

void SoftwarePagesTest::defaultsPageTexts()
{
    PkgDefaultsPage page;
    QCOMPARE(page.title(), QStringLiteral("Software Choices"));
    const QStringList texts = label_texts(page);
    // Compares the full list in order, so an added, removed or moved label fails here, unlike the
    // contains() check for the software page.
    QCOMPARE(texts, QStringList({
                        "You may customise the software used for certain functionality on this computer.\n\nMost "
                        "users do not need to change any of the settings on this page.  If you're unsure of which "
                        "options are best for you, review the Help system or keep the defaults.",
                        "Shell to use for /bin/sh:",
                        "Init system (/sbin/init):",
                        "uevent management daemon:",
                    }));
    QStringList buttons;
    for (QRadioButton* radio : page.findChildren<QRadioButton*>())
        buttons << radio->text();
    QCOMPARE(buttons, QStringList({"Dash", "Bash", "s6-linux-init", "SysV Init", "eudev", "mdevd"}));
    QCOMPARE(button(&page, "Dash")->whatsThis(),
             QStringLiteral("Use the lightweight Dash shell.  This is an Almquist-style shell, also used as /bin/sh "
                            "on Debian-derived distributions.  Choose this option for faster boot times and full "
                            "POSIX compatibility."));
    QCOMPARE(button(&page, "Bash")->whatsThis(),
             QStringLiteral("Use the Bash shell.  This shell is popular on VAM systems.  Choose this option for "
                            "compatibility with non-portable scripts.  Note that by choosing this option, your "
                            "system will no longer be able to conform to the POSIX standard."));
    QCOMPARE(button(&page, "s6-linux-init")->whatsThis(),
             QStringLiteral("Use the lightweight, customisable s6-linux-init init system."));
    QCOMPARE(button(&page, "SysV Init")->whatsThis(), QStringLiteral("Use the traditional sysvinit init system."));
    QCOMPARE(button(&page, "eudev")->whatsThis(),
             QStringLiteral("Use the traditional, UDev-compatible eudev system.  It is highly recommended that you "
                            "use eudev unless you know it is inappropriate for your use case."));
    // Only the beginning and the end of this text are fixed; the wording between them may change
    // without failing the test.
    const QString mdevd = button(&page, "mdevd")->whatsThis();
    QVERIFY(mdevd.startsWith(QStringLiteral("Use the minimalist, lightweight mdevd system.  ")));
    QVERIFY(mdevd.endsWith(QStringLiteral("  Choosing this option on a desktop system will require manual "
                                          "intervention.")));
}

void SoftwarePagesTest::firstCustomVisitShowsTheDefaults()
{
    GaldrenWizard wizard;
    wizard.show();
    click(wizard, QStringLiteral("C&ustom"));
    wizard.next();
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesCustomDefault));
    // One button from each of the three pairs is checked before anything on this page is clicked.
    QCOMPARE(checked_buttons(wizard.currentPage()), QStringList({"Dash", "s6-linux-init", "eudev"}));

    // The rows build on one another: each gives all three answers after its click, not just the
    // one it changes. The "mdevd" row, for instance, still expects Bash and SysVInit from the two
    // clicks before it. The last three rows undo the first three.
    const struct {
        const char* text;
        BinShProvider shell;
        InitSystem init;
        bool eudev;
    } clicks[] = {{"Bash", BinShProvider::Bash, InitSystem::S6LinuxInit, true},
                  {"SysV Init", BinShProvider::Bash, InitSystem::SysVInit, true},
                  {"mdevd", BinShProvider::Bash, InitSystem::SysVInit, false},
                  {"eudev", BinShProvider::Bash, InitSystem::SysVInit, true},
                  {"Dash", BinShProvider::Dash, InitSystem::SysVInit, true},
                  {"s6-linux-init", BinShProvider::Dash, InitSystem::S6LinuxInit, true}};
    for (const auto& step : clicks) {
        click(wizard, QString::fromLatin1(step.text));
        QCOMPARE(wizard.answers().binsh_provider, step.shell);
        QCOMPARE(wizard.answers().init_system, step.init);
        QCOMPARE(wizard.answers().use_eudev, step.eudev);
    }
}

void SoftwarePagesTest::choicesKeptWhenGoingBackAndForth()
{
    GaldrenWizard wizard;
    wizard.show();
    click(wizard, QStringLiteral("C&ustom"));
    wizard.next();
    wizard.next();
    click(wizard, QStringLiteral("Bash"));
    click(wizard, QStringLiteral("mdevd"));
    // Kept to show that one step back to PackagesCustom and forward again returns to the very same
    // page object, with its choices still checked.
    QWizardPage* defaults = wizard.currentPage();
    wizard.back();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesCustom));
    wizard.next();
    QCOMPARE(wizard.currentPage(), defaults);
    // The init system was never clicked, so it stays at its default next to the two changed
    // choices.
    QCOMPARE(checked_buttons(defaults), QStringList({"Bash", "s6-linux-init", "mdevd"}));
}

void SoftwarePagesTest::customAgainRebuildsTheDefaultsPage()
{
    GaldrenWizard wizard;
    wizard.show();
    click(wizard, QStringLiteral("C&ustom"));
    wizard.next();
    wizard.next();
    // Only compared by address later on, never dereferenced, because the page may no longer exist
    // once the wizard has gone back past it.
    QWizardPage* first = wizard.currentPage();
    click(wizard, QStringLiteral("Bash"));
    wizard.back();
    wizard.back();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesSimple));
    // Custom is still selected, so next() alone is enough to walk the path again.
    wizard.next();
    wizard.next();
    QVERIFY(wizard.currentPage() != first);
    QVERIFY(qobject_cast<QWizardPage*>(wizard.currentPage()));
    // A new page object, yet Bash is checked: the rebuilt page takes its state from the wizard's
    // answers, not from the buttons of the old page.
    QCOMPARE(checked_buttons(wizard.currentPage()), QStringList({"Bash", "s6-linux-init", "eudev"}));
    QCOMPARE(wizard.answers().binsh_provider, BinShProvider::Bash);
}

void SoftwarePagesTest::anotherSetResetsTheDefaults()
{
    GaldrenWizard wizard;
    wizard.show();
    click(wizard, QStringLiteral("C&ustom"));
    wizard.next();
    wizard.next();
    // All three choices are moved off their defaults, so that a reset missing for any one of them
    // shows up below.
    click(wizard, QStringLiteral("Bash"));
    click(wizard, QStringLiteral("SysV Init"));
    click(wizard, QStringLiteral("mdevd"));
    wizard.back();
    wizard.back();
    click(wizard, QStringLiteral("&Standard"));
    // The answers are checked after the move to Startup, so the test doesn't depend on whether the
    // click or next() resets them.
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Startup));
    QCOMPARE(wizard.answers().binsh_provider, BinShProvider::Dash);
    QCOMPARE(wizard.answers().init_system, InitSystem::S6LinuxInit);
    QVERIFY(wizard.answers().use_eudev);

    // The Custom path was left by choosing Standard, so coming back to it must show the defaults
    // and not the earlier Bash, SysV Init and mdevd.
    wizard.back();
    click(wizard, QStringLiteral("C&ustom"));
    wizard.next();
    wizard.next();
    QCOMPARE(checked_buttons(wizard.currentPage()), QStringList({"Dash", "s6-linux-init", "eudev"}));
}

// Supplies main() with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(SoftwarePagesTest)
#include "wizard_system_software_test.moc"
