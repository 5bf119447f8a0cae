// Disk selection: list entries, sizes, icons, the choice written to the
// wizard and the fresh partitioning page after every change.
#include "disks_test_support.h"

#include "galdren_wizard/galdren_wizard.h"
#include "pages/disks/disk_description.h"
#include "pages/disks/partition_choice_page.h"
#include "pages/disks/partition_disk_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

using disks_test::make_disk;

namespace {

// Opens the wizard directly on the disk page. The list is filled from answers().disks, so the
// records have to be in place before this call.
void show_disk_page(GaldrenWizard& wizard)
{
    wizard.setStartId(int(PageId::PartitionDisk));
    wizard.show();
    QCOMPARE(wizard.currentId(), int(PageId::PartitionDisk));
}

// Looks the page up by its id and not through currentPage(), so it does not depend on which page
// is showing.
QListWidget* disk_list_of(GaldrenWizard& wizard)
{
    return wizard.page(int(PageId::PartitionDisk))->findChild<QListWidget*>();
}

}  // namespace

// The first tests check the size and icon helpers on their own. The later ones drive the page
// inside a wizard, where choosing a disk also replaces the partitioning page.
class DiskPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formatSize_data();
    void formatSize();
    void diskIcon_data();
    void diskIcon();
    void pageTextsAndList();
    void listShowsTheDisksInProbeOrder();
    void sizesUseTheLow32Bits();
    void choosingADiskRenewsThePartitioningPage();
    void choosingAnotherDiskAfterGoingBack();
    void noDisksShowTheNoticeOnly();
};

void DiskPageTest::initTestCase()
{
    disks_test::keep_only_disk_pages();
    // The icon tests compare theme names, so the theme must hold these icons before the first
    // lookup, whatever the desktop has installed.
    disks_test::install_icon_theme();
}

// The input is in megabytes, and the unit moves up only while the value is above 2048. Thus 2048
// stays "2048.00 MB", while 2049 / 1024 is about 2.001 and gives "2.00 GB".
void DiskPageTest::formatSize_data()
{
    QTest::addColumn<quint32>("megabytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << quint32(0) << "0.00 MB";
    QTest::newRow("fraction-free") << quint32(1536) << "1536.00 MB";
    QTest::newRow("limit stays") << quint32(2048) << "2048.00 MB";
    QTest::newRow("past limit") << quint32(2049) << "2.00 GB";
    QTest::newRow("gigabytes") << quint32(1024 * 500) << "500.00 GB";
    QTest::newRow("gigabyte limit") << quint32(2097152) << "2048.00 GB";
    // One megabyte past the limit: 2097153 / 1024 is just over 2048, so it is divided once more.
    // The fraction has to survive the first division, as whole-number arithmetic would give
    // exactly 2048 and stop at gigabytes.
    QTest::newRow("terabytes") << quint32(2097153) << "2.00 TB";
    // Three divisions: about 4194304 GB, then 4096 TB, then just under 4 PB, which rounds to
    // "4.00".
    QTest::newRow("largest") << quint32(4294967295u) << "4.00 PB";
}

void DiskPageTest::formatSize()
{
    QFETCH(quint32, megabytes);
    QFETCH(QString, text);
    QCOMPARE(format_size(megabytes), text);
}

void DiskPageTest::diskIcon_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("dev_path");
    QTest::addColumn<QString>("icon");
    // Both words occur in the path. The USB test has to come first, so that an NVMe disk in a USB
    // case is shown as removable.
    QTest::newRow("usb before nvme") << "/dev/nvme1n1"
                                     << "/devices/pci/usb2/2-1/nvme1n1"
                                     << "drive-removable-media-usb";
    QTest::newRow("firewire") << "/dev/sdc"
                              << "/devices/pci/firewire0/sdc"
                              << "drive-harddisk-ieee1394";
    QTest::newRow("mmc") << "/dev/mmcblk0"
                         << "/devices/platform/mmc0/mmcblk0"
                         << "media-flash-sd-mmc";
    QTest::newRow("raid") << "/dev/md0"
                          << "/devices/virtual/block/md0"
                          << "drive-multidisk";
    QTest::newRow("nvme") << "/dev/nvme0n1"
                          << "/devices/pci/nvme/nvme0n1"
                          << "gnome-dev-memory";
    QTest::newRow("plain") << "/dev/sda"
                           << "/devices/pci/ata1/sda"
                           << "drive-harddisk";
    // "USB3" in capitals does not count as USB, so the disk gets the plain icon.
    QTest::newRow("case matters") << "/dev/sdd"
                                  << "/devices/pci/USB3/sdd"
                                  << "drive-harddisk";
}

void DiskPageTest::diskIcon()
{
    QFETCH(QString, node);
    QFETCH(QString, dev_path);
    QFETCH(QString, icon);
    // Only the node and the device path are filled in, which is all that choosing the icon needs.
    Galdren::Plattor::Disk disk;
    disk.node = node.toStdString();
    disk.dev_path = dev_path.toStdString();
    QCOMPARE(disk_icon(disk).name(), icon);
}

void DiskPageTest::pageTextsAndList()
{
    PartitionDiskPage page;
    QCOMPARE(page.title(), QStringLiteral("Select Installation Disk"));
    auto* label = page.findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("Select the hard disk on which to install Tarvel Linux."));
    QVERIFY(label->wordWrap());
    auto* list = page.findChild<QListWidget*>();
    QCOMPARE(list->whatsThis(), QStringLiteral("This is a list of hard disk drives found in your computer.  "
                                               "Select the hard disk you wish to use for installation."));
    QVERIFY(list->autoFillBackground());
    QCOMPARE(list->frameShape(), QFrame::NoFrame);
    QCOMPARE(list->iconSize(), QSize(32, 32));
    QCOMPARE(list->movement(), QListView::Static);
    QVERIFY(list->isWrapping());
    // The expected style is built from the page's own window colour, so the test does not depend
    // on the palette of the platform it runs on.
    const QColor window = page.palette().color(QPalette::Window);
    QCOMPARE(list->styleSheet(), QStringLiteral("QListView { background: rgb(%1, %2, %3); }")
                                     .arg(window.red())
                                     .arg(window.green())
                                     .arg(window.blue()));
}

void DiskPageTest::listShowsTheDisksInProbeOrder()
{
    GaldrenWizard wizard;
    // Deliberately not in alphabetical order, so a page that sorted its entries would fail.
    wizard.answers().disks = {make_disk("sdb", true, false, "/devices/pci/usb1/1-1/sdb"),
                              make_disk("nvme0n1", false, false, "/devices/pci/nvme0/nvme0n1"),
                              make_disk("sda", false, true)};
    // The two escaped bytes are the UTF-8 form of an accented e, so the page has to decode the
    // model as UTF-8. The escape ends before the "t", which is not a hexadecimal digit.
    wizard.answers().disks[1].model = "Disque \xc3\xa9tranger";
    // One above and one at the unit limit, so a single entry shows both units: 2048.00 MB free of
    // 2.00 GB.
    wizard.answers().disks[1].total_size = 2049;
    wizard.answers().disks[1].free_size = 2048;
    show_disk_page(wizard);

    QListWidget* list = disk_list_of(wizard);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Model sdb (sdb)\n1024.00 MB available of 4.00 GB"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Disque \u00e9tranger (nvme0n1)\n2048.00 MB available of 2.00 GB"));
    QCOMPARE(list->item(0)->toolTip(), QStringLiteral("/devices/pci/usb1/1-1/sdb"));
    // The node is kept with the item, apart from the visible text, which shows just the short
    // name.
    QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), QStringLiteral("/dev/nvme0n1"));
    QCOMPARE(list->item(0)->icon().name(), QStringLiteral("drive-removable-media-usb"));
    QCOMPARE(list->item(1)->icon().name(), QStringLiteral("gnome-dev-memory"));
    QCOMPARE(list->item(2)->icon().name(), QStringLiteral("drive-harddisk"));
    QVERIFY(!list->currentItem());
    // Qt item views normally make an item current when they gain keyboard focus. Here the current
    // item is the chosen disk, so that would select a target the user never picked. The window is
    // activated and events are processed so that the focus really arrives.
    list->setFocus(Qt::TabFocusReason);
    QApplication::setActiveWindow(&wizard);
    QCoreApplication::processEvents();
    QVERIFY2(!list->currentItem(), "keyboard focus alone chooses no disk");
    QVERIFY(!wizard.currentPage()->isComplete());
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());

    // The click goes to the viewport because visualItemRect() is given in viewport coordinates.
    // Row 2 is sda, so its node becomes the chosen disk.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QCOMPARE(list->currentRow(), 2);
    QVERIFY(wizard.currentPage()->isComplete());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    QCOMPARE(wizard.answers().auto_disk, std::string("/dev/sda"));
}

// Sizes are cut to 32 bits before they are formatted. A total of 2^32 + 2049 leaves 2049 and shows
// "2.00 GB", and free space of exactly 2^32 leaves 0.
void DiskPageTest::sizesUseTheLow32Bits()
{
    GaldrenWizard wizard;
    wizard.answers().disks = {make_disk("sda", true, false)};
    wizard.answers().disks[0].total_size = (std::uint64_t(1) << 32) + 2049;
    wizard.answers().disks[0].free_size = std::uint64_t(1) << 32;
    show_disk_page(wizard);
    QCOMPARE(disk_list_of(wizard)->item(0)->text(), QStringLiteral("Model sda (sda)\n0.00 MB available of 2.00 GB"));
}

void DiskPageTest::choosingADiskRenewsThePartitioningPage()
{
    GaldrenWizard wizard;
    wizard.answers().disks = {make_disk("sda", true, false), make_disk("sdb", true, false)};
    show_disk_page(wizard);
    QSignalSpy changes(wizard.currentPage(), &QWizardPage::completeChanged);
    // Taken before the choice, while the old page is still registered. The QPointer turns null
    // when the page is deleted, which makes the deletion visible below.
    QPointer<QWizardPage> first_choice_page = wizard.page(int(PageId::PartitionManipulation));

    // Choosing a row in code has the same effect as a click: it stores the node, reports
    // completeness once and swaps in a new partitioning page.
    disk_list_of(wizard)->setCurrentRow(1);
    QCOMPARE(wizard.answers().auto_disk, std::string("/dev/sdb"));
    QCOMPARE(changes.count(), 1);
    QWizardPage* renewed = wizard.page(int(PageId::PartitionManipulation));
    QVERIFY(dynamic_cast<PartitionChoicePage*>(renewed));
    QVERIFY(renewed != first_choice_page.data());
    // The old page may be deleted later than it is replaced, so this keeps processing events until
    // the pointer is null.
    QTRY_VERIFY(first_choice_page.isNull());
    QCOMPARE(wizard.currentPage()->nextId(), int(PageId::PartitionManipulation));

    wizard.next();
    // Going on shows the very page made at the time of the choice, so next() does not replace it a
    // second time.
    QCOMPARE(wizard.currentPage(), renewed);
    QVERIFY(wizard.currentPage()->findChild<QLabel*>()->text().contains(QStringLiteral("/dev/sdb")));
}

// An option picked for one disk must not carry over to another. Otherwise "erase", chosen for sda,
// would still be checked once sdb had become the target.
void DiskPageTest::choosingAnotherDiskAfterGoingBack()
{
    GaldrenWizard wizard;
    wizard.answers().disks = {make_disk("sda", true, false), make_disk("sdb", true, false)};
    show_disk_page(wizard);
    disk_list_of(wizard)->setCurrentRow(0);
    wizard.next();
    const QList<QRadioButton*> options = wizard.currentPage()->findChildren<QRadioButton*>();
    options.first()->click();
    QVERIFY(wizard.currentPage()->isComplete());

    wizard.back();
    disk_list_of(wizard)->setCurrentRow(1);
    QCOMPARE(wizard.answers().auto_disk, std::string("/dev/sdb"));
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PartitionManipulation));
    // The new page starts without a choice, so the user has to decide again for the new disk.
    QVERIFY(!wizard.currentPage()->isComplete());
    for (QRadioButton* option : wizard.currentPage()->findChildren<QRadioButton*>())
        QVERIFY(!option->isChecked());
    QVERIFY(wizard.currentPage()->findChild<QLabel*>()->text().contains(QStringLiteral("/dev/sdb")));

    // Back to the first disk again: once more a fresh page.
    QPointer<QWizardPage> second = wizard.currentPage();
    wizard.back();
    disk_list_of(wizard)->setCurrentRow(0);
    QVERIFY(wizard.page(int(PageId::PartitionManipulation)) != second.data());
}

// The disk list in the answers is empty here, so the page hides its list widget, shows a notice
// and cannot be completed.
void DiskPageTest::noDisksShowTheNoticeOnly()
{
    GaldrenWizard wizard;
    show_disk_page(wizard);
    QWizardPage* page = wizard.currentPage();
    QVERIFY(disk_list_of(wizard)->isHidden());
    QLabel* notice = nullptr;
    QLabel* icon = nullptr;
    // The labels have no names to search for, so they are told apart by text: the notice starts
    // with a paragraph tag and the icon label has no text. Labels with other text are passed over.
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text().startsWith(QLatin1String("<p>")))
            notice = label;
        else if (label->text().isEmpty())
            icon = label;
    }
    QVERIFY(notice);
    QCOMPARE(notice->text(), QStringLiteral("<p><strong>No disks have been found on your computer.</strong></p>"
                                            "<p>Consult the Installation Handbook for more information.</p>"));
    QCOMPARE(notice->textFormat(), Qt::RichText);
    QCOMPARE(notice->alignment(), Qt::AlignCenter);
    QVERIFY(icon);
    QCOMPARE(icon->alignment(), Qt::AlignCenter);
    // The label with no text must really hold a picture and not just be empty.
    QVERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!page->isComplete());
    // With no disk to install on, the user must not be able to go further.
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
}

QTEST_MAIN(DiskPageTest)
#include "wizard_disks_disk_page_test.moc"
