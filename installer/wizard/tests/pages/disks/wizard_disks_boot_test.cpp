// Boot page: the boot loader question, its preset on first showing, and the
// folded kernel choice.
#include "disks_test_support.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"
#include "pages/disks/boot_page.h"

#include <galdren_common/wizard_page.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The ampersand marks the keyboard mnemonic and is part of what text() returns, so it has to be
// kept for option() to find the button.
const QString install_text = QStringLiteral("&Install a boot loader.");
const QString no_install_text = QStringLiteral("&Do not install a boot loader.");
const QString stable_text = QStringLiteral("Use the &stable kernel.");
const QString mainline_text = QStringLiteral("Use the &mainline kernel. (Potentially unstable)");

// Empty page registered as Rootpw, which gives next() on the boot page somewhere to land.
class FollowingPage : public GaldrenWizardPage {};

// Finds a radio button by its exact text, hidden ones included, and returns null when no button
// carries it.
QRadioButton* option(QWidget* page, const QString& text)
{
    for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Opens the wizard directly on the boot page. The page takes its presets from the answers when it
// is shown, so a test has to change answers() before calling this.
void show_boot_page(GaldrenWizard& wizard)
{
    wizard.setStartId(int(PageId::Startup));
    wizard.show();
    QCOMPARE(wizard.currentId(), int(PageId::Startup));
}

}  // namespace

// Qt Test calls initTestCase() first and then the other private slots. A slot whose name ends in
// _data fills the table for the test of the same name, which then runs once for each row.
class BootTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textsGroupsAndHelp();
    void continuingUntouchedInstallsTheStableKernel();
    void declinedBootLoaderStaysDeclined();
    void kernelChoice_data();
    void kernelChoice();
    void kernelPresetFollowsTheWizard_data();
    void kernelPresetFollowsTheWizard();
};

// The order matters: the following page is registered after the cut, because
// keep_only_disk_pages() would remove it again.
void BootTest::initTestCase()
{
    disks_test::keep_only_disk_pages();
    galdren::register_page(PageId::Rootpw, []() -> QWizardPage* { return new FollowingPage; });
}

void BootTest::textsGroupsAndHelp()
{
    // Built without a wizard, so no preset has run and the bare state of the widgets can be
    // checked.
    BootPage page;
    QCOMPARE(page.title(), QStringLiteral("Startup Configuration"));
    auto* label = page.findChild<QLabel*>();
    QCOMPARE(label->text(),
             QStringLiteral("<p>By default, Tarvel Linux will install a bootloader to your hard disk.  If you will be "
                            "using multiple operating systems on this computer (not common), you may need to select "
                            "\"Do not install a boot loader\".</p><p><strong>Most users should choose the "
                            "default.</strong></p><p>Do you want to install a bootloader?</p>"));
    QCOMPARE(label->textFormat(), Qt::RichText);
    QVERIFY(label->wordWrap());

    QRadioButton* install = option(&page, install_text);
    QRadioButton* no_install = option(&page, no_install_text);
    QVERIFY(install && no_install);
    QCOMPARE(install->whatsThis(), QStringLiteral("This option will install a bootloader to your hard disk, replacing "
                                                  "any other bootloader if present."));
    QCOMPARE(no_install->whatsThis(),
             QStringLiteral("This option will not install a bootloader to your hard disk.  You may be required to "
                            "configure a bootloader yourself before your computer will start up properly."));
    // The ids mirror the bool answer: 1 for installing, 0 for declining.
    QCOMPARE(install->group()->id(install), 1);
    QCOMPARE(no_install->group()->id(no_install), 0);
    // Neither button starts checked, since the preset comes only when a wizard shows the page.
    QVERIFY(!install->isChecked() && !no_install->isChecked());

    QRadioButton* stable = option(&page, stable_text);
    QRadioButton* mainline = option(&page, mainline_text);
    QVERIFY(stable && mainline);
    // Two separate groups are needed, because with a shared one picking a kernel would uncheck the
    // boot loader answer.
    QVERIFY(stable->group() && stable->group() == mainline->group() && stable->group() != install->group());
    QCOMPARE(stable->whatsThis(), QStringLiteral("This option will install the LTS version of the Linux kernel, which "
                                                 "is well supported and thoroughly tested.  However, it may not "
                                                 "support the newest hardware options."));
    QCOMPARE(mainline->whatsThis(),
             QStringLiteral("This option will install the latest version of the Linux kernel, which has not been as "
                            "thoroughly tested as the stable kernel.  Use this option if you have hardware that "
                            "requires a newer kernel version than LTS."));
    auto* toggle = page.findChild<QToolButton*>();
    QVERIFY(toggle);
    QCOMPARE(toggle->text(), QStringLiteral("Kernel options"));
    QVERIFY(!toggle->isChecked());  // folded away at first
    // Complete even with nothing checked, so this page does not hold the user up.
    QVERIFY(page.isComplete());
}

void BootTest::continuingUntouchedInstallsTheStableKernel()
{
    GaldrenWizard wizard;
    // Starts from the opposite of the expected result. The first showing has to check the install
    // option and also write true to the answers, so a page that merely displayed the stored value
    // would fail here.
    wizard.answers().install_bootloader = false;
    show_boot_page(wizard);
    QWizardPage* page = wizard.currentPage();
    QVERIFY(option(page, install_text)->isChecked());
    QVERIFY(wizard.answers().install_bootloader);
    QVERIFY(option(page, stable_text)->isChecked());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    QCOMPARE(page->nextId(), int(PageId::Rootpw));
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Rootpw));
    QVERIFY(wizard.answers().install_bootloader);
    // No kernel was clicked or set in this test, so this is the wizard's own default passing
    // through unchanged.
    QCOMPARE(wizard.answers().kernel_package, std::string("vessa-kernel"));
}

// The install preset belongs to the first showing alone. If it ran again on return, a user who had
// declined would silently get a boot loader.
void BootTest::declinedBootLoaderStaysDeclined()
{
    GaldrenWizard wizard;
    show_boot_page(wizard);
    option(wizard.currentPage(), no_install_text)->click();
    QVERIFY(!wizard.answers().install_bootloader);
    // Leaves the page and comes back to it. QWizard does not call initializePage() on the way
    // back, and the page must not repeat its preset by another route either.
    wizard.next();
    wizard.back();
    QCOMPARE(wizard.currentId(), int(PageId::Startup));
    QVERIFY(option(wizard.currentPage(), no_install_text)->isChecked());
    QVERIFY(!wizard.answers().install_bootloader);
    // The earlier refusal is not final: choosing the other option updates the answer at once,
    // without next().
    option(wizard.currentPage(), install_text)->click();
    QVERIFY(wizard.answers().install_bootloader);
}

// The column names must match the names given to QFETCH in kernelChoice().
void BootTest::kernelChoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("package");
    QTest::newRow("mainline") << mainline_text << "mainline-kernel";
    QTest::newRow("stable") << stable_text << "vessa-kernel";
}

void BootTest::kernelChoice()
{
    QFETCH(QString, text);
    QFETCH(QString, package);
    GaldrenWizard wizard;
    // A package that neither option stands for leaves both unchecked. The click is then a real
    // change in the stable row too, where the default would already have had that button checked.
    wizard.answers().kernel_package = "other";
    show_boot_page(wizard);
    option(wizard.currentPage(), text)->click();
    QCOMPARE(QString::fromStdString(wizard.answers().kernel_package), package);
}

// Covers the opposite direction to kernelChoice(): from the stored package to the checked button.
void BootTest::kernelPresetFollowsTheWizard_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<bool>("stable");
    QTest::addColumn<bool>("mainline");
    QTest::newRow("stable") << "vessa-kernel" << true << false;
    QTest::newRow("mainline") << "mainline-kernel" << false << true;
    // Begins with the stable package's name but is a different package. Neither button may be
    // checked, so a prefix match would fail this row.
    QTest::newRow("other") << "vessa-kernel-lts" << false << false;
}

void BootTest::kernelPresetFollowsTheWizard()
{
    QFETCH(QString, package);
    QFETCH(bool, stable);
    QFETCH(bool, mainline);
    GaldrenWizard wizard;
    // Has to be set before the page is shown, as the preset reads it then.
    wizard.answers().kernel_package = package.toStdString();
    show_boot_page(wizard);
    QCOMPARE(option(wizard.currentPage(), stable_text)->isChecked(), stable);
    QCOMPARE(option(wizard.currentPage(), mainline_text)->isChecked(), mainline);
    QCOMPARE(QString::fromStdString(wizard.answers().kernel_package), package);  // the preset itself writes nothing
}

// Supplies main() with an application object for the widgets. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(BootTest)
#include "wizard_disks_boot_test.moc"
