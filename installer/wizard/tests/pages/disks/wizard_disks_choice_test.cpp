// Partitioning choice: the options a disk offers, the flags each option
// sets, the erase confirmation and the page that follows.
#include "disks_test_support.h"

#include "galdren_wizard/galdren_wizard.h"
#include "pages/disks/partition_choice_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>

using disks_test::make_disk;

namespace {

const QString erase_text = QStringLiteral("&Erase and Use Whole Disk");
const QString existing_text = QStringLiteral("Use Existing &Partition");
const QString manual_text = QStringLiteral("&Manual");

// Searches hidden buttons as well, so a test can get hold of an option that the page does not
// offer and check that it is hidden. Returns null if no button has exactly this text.
QRadioButton* option(QWizardPage* page, const QString& text)
{
    for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Relies on the heading being the first label in the page's child order. The three descriptions
// follow it, so a label added ahead of them would shift the indexes used in these tests.
QLabel* heading_of(QWizardPage* page) { return page->findChildren<QLabel*>().first(); }

// Shows page 5 for `disk` chosen among a labelled and a blank disk.
void show_choice_page(GaldrenWizard& wizard, const std::string& disk)
{
    // The three records cover the cases the page tells apart: sda has a disk label, sdb has
    // neither label nor file system, and sdc has a file system without a label.
    wizard.answers().disks = {make_disk("sda", true, false), make_disk("sdb", false, false),
                              make_disk("sdc", false, true)};
    // Expects the full node, such as "/dev/sda", because make_disk() puts "/dev/" before the name.
    // It is set before show(), since the page picks its heading and options when it is shown.
    wizard.answers().auto_disk = disk;
    wizard.setStartId(int(PageId::PartitionManipulation));
    wizard.show();
}

}  // namespace

// Each test builds its own wizard, so flags and checked options do not carry over from one test to
// the next. Only the trimmed page registry is shared.
class ChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void optionsTextsAndHelp();
    void diskWithContentsOffersAllThree_data();
    void diskWithContentsOffersAllThree();
    void blankDiskOffersEraseAndManual();
    void unknownDiskIsTreatedAsBlank();
    void optionsSetTheFlagsAndNextPage();
    void eraseNeedsConfirmation_data();
    void eraseNeedsConfirmation();
    void otherOptionsNeedNoConfirmation();
};

void ChoiceTest::initTestCase() { disks_test::keep_only_disk_pages(); }

void ChoiceTest::optionsTextsAndHelp()
{
    PartitionChoicePage page;
    QCOMPARE(page.title(), QStringLiteral("Select Partitioning Type"));
    // The %1 is still in place because the page has not been shown by a wizard and knows no disk
    // yet.
    QCOMPARE(heading_of(&page)->text(), QStringLiteral("Select the method you wish to use for partitioning %1:"));
    QVERIFY(heading_of(&page)->wordWrap());

    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 4);
    // In the order of the options: erase, existing partition, manual.
    const QString descriptions[] = {
        QStringLiteral("The entire disk will be erased and then automatically partitioned.<p><strong>Warning: This "
                       "will destroy all existing data on the disk.</strong>"),
        QStringLiteral(
            "No partitions will be modified.  You must select the partition on which you wish to install Tarvel."),
        QStringLiteral("Open a partitioning tool."),
    };
    // Index 0 is the heading, so description i is label i + 1: the erase text is labels[1] and the
    // manual text labels[3].
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(labels[i + 1]->text(), descriptions[i]);
        QCOMPARE(labels[i + 1]->indent(), 25);
        QVERIFY(labels[i + 1]->wordWrap());
        // isHidden() tells whether the widget itself was hidden. isVisible() would prove nothing
        // here, as it is false for any widget on a page that was never shown.
        QVERIFY(labels[i + 1]->isHidden());
    }
    QCOMPARE(labels[1]->textFormat(), Qt::RichText);

    QCOMPARE(option(&page, erase_text)->whatsThis(),
             QStringLiteral("This option will erase all data currently on the disk, and then configure the entire "
                            "disk to be used for Tarvel Linux."));
    QCOMPARE(option(&page, existing_text)->whatsThis(),
             QStringLiteral("This option will allow you to choose a partition already present on the selected disk "
                            "for installation.  You may select to erase the partition, or install to a partition "
                            "that is already formatted."));
    QCOMPARE(option(&page, manual_text)->whatsThis(),
             QStringLiteral("This option will open a partition editor for you to manipulate partitions in whatever "
                            "way you wish.  After you are finished in the partition editor, you will be able to "
                            "select the mount points of the partitions."));
    for (const QString& text : {erase_text, existing_text, manual_text}) {
        QVERIFY(option(&page, text)->isHidden());
        // The buttons exclude one another as siblings under one parent, so they have to stay on
        // the same parent widget for this to work.
        QVERIFY(option(&page, text)->autoExclusive());
    }
    QVERIFY(!page.isComplete());
}

// Either sign of contents is enough: sda has just the label and sdc just the file system.
void ChoiceTest::diskWithContentsOffersAllThree_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("disk label") << "/dev/sda";
    QTest::newRow("whole-disk file system") << "/dev/sdc";
}

void ChoiceTest::diskWithContentsOffersAllThree()
{
    QFETCH(QString, disk);
    GaldrenWizard wizard;
    show_choice_page(wizard, disk.toStdString());
    QWizardPage* page = wizard.currentPage();
    QCOMPARE(heading_of(page)->text(),
             QStringLiteral("Select the method you wish to use for partitioning %1:").arg(disk));
    for (const QString& text : {erase_text, existing_text, manual_text})
        QVERIFY(option(page, text)->isVisible());
    for (QLabel* label : page->findChildren<QLabel*>())
        QVERIFY(label->isVisible());
    // Offering the options does not choose one. The user has to pick before Next is enabled.
    QVERIFY(!page->isComplete());
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
}

// A blank disk has no partition to reuse, so that option and its description (labels[2]) stay
// hidden while the other two are shown. The heading changes from a question to a warning.
void ChoiceTest::blankDiskOffersEraseAndManual()
{
    GaldrenWizard wizard;
    show_choice_page(wizard, "/dev/sdb");
    QWizardPage* page = wizard.currentPage();
    QCOMPARE(heading_of(page)->text(),
             QStringLiteral("The disk at /dev/sdb does not contain a recognised disklabel or file system.  It may be "
                            "empty, or it may contain data that isn't readable by System Installation.\n\n"
                            "Continuing will erase any data present on the disk, if any."));
    QVERIFY(option(page, erase_text)->isVisible());
    QVERIFY(option(page, manual_text)->isVisible());
    QVERIFY(!option(page, existing_text)->isVisible());
    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    QVERIFY(labels[1]->isVisible());
    QVERIFY(!labels[2]->isVisible());
    QVERIFY(labels[3]->isVisible());
}

// No record has this node. The page must cope with the failed lookup and fall back to the blank
// disk's heading and options, so it offers no existing partitions.
void ChoiceTest::unknownDiskIsTreatedAsBlank()
{
    GaldrenWizard wizard;
    show_choice_page(wizard, "/dev/gone");
    QWizardPage* page = wizard.currentPage();
    QVERIFY(heading_of(page)->text().startsWith(QLatin1String("The disk at /dev/gone does not contain")));
    QVERIFY(!option(page, existing_text)->isVisible());
}

void ChoiceTest::optionsSetTheFlagsAndNextPage()
{
    GaldrenWizard wizard;
    show_choice_page(wizard, "/dev/sda");
    QWizardPage* page = wizard.currentPage();
    // Counts how often the page announces a change of completeness, which is what makes QWizard
    // refresh its Next button.
    QSignalSpy changes(page, &QWizardPage::completeChanged);
    QCOMPARE(page->nextId(), int(PageId::NetworkStart));  // nothing chosen yet

    option(page, erase_text)->click();
    QVERIFY(wizard.answers().erase_disk);
    // Erasing also asks for a new disk label, so the two flags rise and fall together.
    QVERIFY(wizard.answers().create_disklabel);
    QVERIFY(page->isComplete());
    QCOMPARE(page->nextId(), int(PageId::NetworkStart));
    // One signal for one click.
    QCOMPARE(changes.count(), 1);

    // Moving away from erase has to clear both flags, or a disk the user decided to partition by
    // hand would still be marked for erasing.
    option(page, manual_text)->click();
    QVERIFY(!wizard.answers().erase_disk);
    QVERIFY(!wizard.answers().create_disklabel);
    QCOMPARE(page->nextId(), int(PageId::PartitionManual));
    QVERIFY(!option(page, erase_text)->isChecked());

    // Erase is chosen again first so that both flags are true. Without this step they would still
    // be false from the manual choice, and the checks below would pass even if the existing option
    // cleared nothing.
    option(page, erase_text)->click();
    option(page, existing_text)->click();
    QVERIFY(!wizard.answers().erase_disk);
    QVERIFY(!wizard.answers().create_disklabel);
    QCOMPARE(page->nextId(), int(PageId::PartitionMountpoints));
    // Four clicks, four signals: erase, manual, erase, existing. Switching options changes the
    // state of two buttons, yet the page reports it once.
    QCOMPARE(changes.count(), 4);
}

void ChoiceTest::eraseNeedsConfirmation_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goes_on");
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
}

// Runs once for each answer. The question comes from validatePage(), which QWizard also calls on
// next(), so answering No keeps the user on the page.
void ChoiceTest::eraseNeedsConfirmation()
{
    QFETCH(int, answer);
    QFETCH(bool, goes_on);
    GaldrenWizard wizard;
    show_choice_page(wizard, "/dev/sda");
    QWizardPage* page = wizard.currentPage();
    option(page, erase_text)->click();

    bool asked = false;
    // Installed before validatePage(), because that call does not return until the box has been
    // answered. The handler can refer to the local variables, as they outlive the call.
    on_next_modal([&asked, answer, page](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        asked = true;
        QCOMPARE(box->parentWidget(), page);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), QStringLiteral("Erase Disk"));
        QCOMPARE(box->text(), QStringLiteral("You have chosen to ERASE /dev/sda.  All data on /dev/sda will be "
                                             "permanently erased.\n\nDo you wish to continue?"));
        // Exactly Yes and No, so the user is given no third button.
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QCOMPARE(page->validatePage(), goes_on);
    // Shows that the question really appeared. Without this check, the "yes" row would also pass
    // for a page that erased without asking.
    QVERIFY(asked);
    // Holds for both answers: No refuses to go on but leaves the choice and its flag as they were,
    // so pressing Next again asks again.
    QVERIFY(option(page, erase_text)->isChecked());
    QVERIFY(wizard.answers().erase_disk);
}

// No modal handler is installed, so these options have to pass validatePage() without opening a
// dialog.
void ChoiceTest::otherOptionsNeedNoConfirmation()
{
    GaldrenWizard wizard;
    show_choice_page(wizard, "/dev/sda");
    QWizardPage* page = wizard.currentPage();
    option(page, existing_text)->click();
    QVERIFY(page->validatePage());
    wizard.next();
    // An existing partition needs no editor, so the manual page is skipped and mount points come
    // next.
    QCOMPARE(wizard.currentId(), int(PageId::PartitionMountpoints));
    wizard.back();
    // After going back the same page takes a new choice, and the next page follows the latest one.
    option(wizard.currentPage(), manual_text)->click();
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PartitionManual));
}

QTEST_MAIN(ChoiceTest)
#include "wizard_disks_choice_test.moc"
