// The firmware page: its texts, the preselected Yes and the wizard's flag.
#include "intro_test_support.h"
#include "pages/intro/firmware_page.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

// Each test builds its own GaldrenWizard, so a choice made in one cannot reach the next. They
// share just the page registry, set up once in initTestCase.
class FirmwarePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textsAndOptions();
    void untouchedPageKeepsFirmware();
    void clicksSetTheFlag();
    void choiceSurvivesGoingBack();
};

namespace {

const QString noText = QStringLiteral("&No, do not load firmware on this computer.");
const QString yesText = QStringLiteral("&Yes, load firmware on this computer.");

// Matches the whole text, "&" mnemonic included, and gives nullptr when no button has it. The page
// need not be shown, since wizard.page() finds it by id.
QRadioButton* option(GaldrenWizard& wizard, const QString& text)
{
    for (QRadioButton* button : wizard.page(int(PageId::Firmware))->findChildren<QRadioButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Steps on from the start page until Firmware is current. It relies on the pages before it letting
// next() through: one that refused would keep the loop running.
void showPage(GaldrenWizard& wizard)
{
    wizard.show();
    while (wizard.currentId() != int(PageId::Firmware))
        wizard.next();
}

}  // namespace

// Intro gives the wizard a page to start from and Partition one to move on to, so Firmware can be
// entered, left and come back to.
void FirmwarePageTest::initTestCase() { keep_only_pages({PageId::Firmware}, {PageId::Intro, PageId::Partition}); }

void FirmwarePageTest::textsAndOptions()
{
    GaldrenWizard wizard;
    auto* page = dynamic_cast<FirmwarePage*>(wizard.page(int(PageId::Firmware)));
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Load Firmware"));
    QVERIFY(!page->pixmap(QWizard::WatermarkPixmap).isNull());
    auto* label = page->findChild<QLabel*>();
    QCOMPARE(
        label->text(),
        QStringLiteral("Your computer may use hardware drivers which require proprietary, closed-source firmware in "
                       "order to provide functionality.\n\nMost Wi-Fi network adaptors and 3D graphics cards require "
                       "proprietary firmware.  However, proprietary firmware cannot be audited for security or "
                       "reliability issues due to its closed-source nature.\n\nDo you want to load firmware on this "
                       "computer?"));
    QVERIFY(label->wordWrap());

    QRadioButton* no = option(wizard, noText);
    QRadioButton* yes = option(wizard, yesText);
    QVERIFY(no && yes);
    QCOMPARE(no->whatsThis(),
             QStringLiteral("Selecting this option will not install proprietary firmware on this computer."));
    QCOMPARE(yes->whatsThis(),
             QStringLiteral("Selecting this option will install proprietary firmware on this computer."));
    QVERIFY(yes->isChecked());
    QVERIFY(!no->isChecked());
    // One shared exclusive group is what makes checking one button uncheck the other. The null
    // check comes first because two buttons without a group would also compare equal.
    QVERIFY(no->group() && no->group() == yes->group());
    QVERIFY(no->group()->exclusive());
}

void FirmwarePageTest::untouchedPageKeepsFirmware()
{
    GaldrenWizard wizard;
    showPage(wizard);
    // Yes is checked from the start, so the page must be complete without a click and the flag
    // must still be true after leaving it.
    QVERIFY(wizard.currentPage()->isComplete());
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::Partition));
    QVERIFY(wizard.answers().install_firmware);
}

void FirmwarePageTest::clicksSetTheFlag()
{
    GaldrenWizard wizard;
    showPage(wizard);
    QTest::mouseClick(option(wizard, noText), Qt::LeftButton);
    QVERIFY(!wizard.answers().install_firmware);
    QTest::mouseClick(option(wizard, yesText), Qt::LeftButton);
    QVERIFY(wizard.answers().install_firmware);
    // A second click on the checked button must leave the flag set; code that toggled it on each
    // click would fail here.
    QTest::mouseClick(option(wizard, yesText), Qt::LeftButton);
    QVERIFY(wizard.answers().install_firmware);
}

void FirmwarePageTest::choiceSurvivesGoingBack()
{
    GaldrenWizard wizard;
    showPage(wizard);
    QTest::mouseClick(option(wizard, noText), Qt::LeftButton);
    wizard.next();
    // QWizard does not initialise a page again when back() returns to it, so the buttons must
    // still show No and agree with the flag.
    wizard.back();
    QCOMPARE(wizard.currentId(), int(PageId::Firmware));
    QVERIFY(option(wizard, noText)->isChecked());
    QVERIFY(!option(wizard, yesText)->isChecked());
    QVERIFY(!wizard.answers().install_firmware);
}

QTEST_MAIN(FirmwarePageTest)
#include "wizard_intro_firmware_page_test.moc"
