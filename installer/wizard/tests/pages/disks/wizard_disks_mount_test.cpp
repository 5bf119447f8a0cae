// Mount points: the mount dialog's offers and values, the page's list and
// completeness, its script lines; and the manual partitioner page that
// precedes it.
#include "disks_test_support.h"

#include "galdren_wizard/galdren_wizard.h"
#include "pages/disks/mount_dialog.h"
#include "pages/disks/partition_manual_page.h"
#include "pages/disks/partition_mount_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using disks_test::make_disk;

namespace {

// The order counts as well as the content, because the dialog's box is compared with this list
// entry by entry. The same list also serves as the set of taken mount points when a test needs a
// dialog with nothing left to offer.
const QStringList all_mount_points = {"/",          "/home", "/opt",    "/srv",    "/usr",
                                      "/usr/local", "/var",  "/var/db", "/var/log"};

// One disk for each case the dialog tells apart. From sda its partitions are offered, from sdb the
// disk itself, and from sdc nothing, so an unrestricted dialog shows four entries: /dev/sda1,
// /dev/sda10, /dev/sda2 and /dev/sdb.
std::vector<Galdren::Plattor::Disk> sample_disks()
{
    Galdren::Plattor::Disk labelled = make_disk("sda", true, false);
    // Added out of order so that the dialog's sorting shows. Insertion order would give 2, 10, 1
    // and numeric order 1, 2, 10, while the expected text order is 1, 10, 2.
    labelled.add_partition({"/dev/sda2", 100});
    labelled.add_partition({"/dev/sda10", 100});
    labelled.add_partition({"/dev/sda1", 100});
    Galdren::Plattor::Disk whole = make_disk("sdb", false, true);
    whole.add_partition({"/dev/sdb1", 100});  // not offered: the file system covers the disk
    Galdren::Plattor::Disk blank = make_disk("sdc", false, false);
    // With neither flag set on the disk, this partition must not turn up in the dialog.
    blank.add_partition({"/dev/sdc1", 100});
    return {labelled, whole, blank};
}

QStringList texts_of(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

QStringList texts_of(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

// Compares the whole label, including the ampersand that marks a shortcut key, so "&Add Mount..."
// has to be spelled out by the caller. The result is nullptr when no button matches, and callers
// that click at once rely on the label being there.
QPushButton* button_of(QWidget* widget, const QString& text)
{
    for (QPushButton* button : widget->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Opens the wizard directly on the mount page. The disks and the start page are set before show(),
// because the first show is what makes the start page current; only then does currentPage() return
// it.
void show_mount_page(GaldrenWizard& wizard)
{
    wizard.answers().disks = sample_disks();
    wizard.setStartId(int(PageId::PartitionMountpoints));
    wizard.show();
}

// Tests fill this by position, so the order of the members matters: {"/dev/sda1", "/", true,
// "xfs"} is partition, mount point, format, file system. An empty file_system keeps the dialog's
// own preselection, and confirm stays true unless a test sets it.
struct DialogAnswer {
    QString partition;
    QString mount_point;
    bool format = false;
    QString file_system;
    bool confirm = true;
};

// Answers the next mount dialog; `offered` gets its partitions and mount points.
void answer_next_dialog(const DialogAnswer& answer, QStringList* offered_partitions = nullptr,
                        QStringList* offered_mount_points = nullptr)
{
    // Has to be called before the action that opens the dialog, since the handler works on it
    // while it is open. The capture by value copies the answer, which is often a temporary of the
    // caller, but copies only the pointers to the offered lists, so those lists must outlive the
    // dialog.
    on_next_modal([=](QWidget* modal) {
        auto* dialog = dynamic_cast<MountDialog*>(modal);
        QVERIFY(dialog);
        if (offered_partitions)
            *offered_partitions = texts_of(dialog->findChild<QListWidget*>());
        if (offered_mount_points) {
            // The first combo box is the one for mount points, the second the one for file
            // systems.
            const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
            *offered_mount_points = texts_of(boxes.first());
            // The preselected text goes in front of the real entries. Readers therefore take
            // first() for the preselection and mid(1) for the choices; with nothing assigned the
            // list begins "/", "/", "/home".
            offered_mount_points->prepend(boxes.first()->currentText());
        }
        if (!answer.confirm) {
            button_of(dialog, QStringLiteral("Cancel"))->click();
            return;
        }
        // The partition comes before the click on Confirm because that button is disabled until
        // one is selected, and click() on a disabled button does nothing.
        dialog->setPartition(answer.partition);
        dialog->setMountPoint(answer.mount_point);
        dialog->setFormatPartition(answer.format);
        if (!answer.file_system.isEmpty())
            dialog->setFileSystem(answer.file_system);
        button_of(dialog, QStringLiteral("Confirm"))->click();
    });
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase once before the
// others. Wizards, pages and dialogs are local to each function, so no test builds on the mounts
// added by another.
class MountTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogStartsWithTheFixedChoices();
    void dialogOffersPartitionsOfLabelledDisksAndWholeDiskFileSystems();
    void dialogLeavesOutWhatIsAssigned();
    void dialogConfirmsOnlyWithAPartition();
    void dialogSetters();
    void pageStartsEmptyAndIncomplete();
    void addingAndRemovingMounts();
    void cancelledDialogAddsNothing();
    void typedMountPointIsTakenAsIs();
    void mountLinesInListOrder();
    void manualPageTexts();
    void launchRunsTheEditorThroughSudoAndWaits();
    void launchWithoutSudoChangesNothing();
};

// The icon theme is installed before any page exists, because later tests compare the theme names
// of icons on buttons and list entries.
void MountTest::initTestCase()
{
    disks_test::keep_only_disk_pages();
    disks_test::install_icon_theme();
}

void MountTest::dialogStartsWithTheFixedChoices()
{
    GaldrenWizard wizard;
    MountDialog dialog({}, {}, &wizard.answers());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose Partition and Mount Point"));
    // The indices below depend on the order in which the dialog's child boxes are found, and so do
    // the other tests that take first() for the mount point box.
    const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
    QCOMPARE(boxes.size(), 2);
    QComboBox* mount_points = boxes[0];
    QComboBox* file_systems = boxes[1];
    QVERIFY(mount_points->isEditable());
    QVERIFY(!file_systems->isEditable());
    QCOMPARE(texts_of(mount_points), all_mount_points);
    QCOMPARE(texts_of(file_systems), QStringList({"ext4", "xfs", "jfs", "hfs+", "vfat", "ext3"}));
    QCOMPARE(dialog.mountPoint(), QStringLiteral("/"));
    QCOMPARE(dialog.fileSystem(), QStringLiteral("ext4"));
    QVERIFY(!dialog.formatPartition());
    QCOMPARE(dialog.findChild<QCheckBox*>()->text(), QStringLiteral("Format"));

    QCOMPARE(dialog.findChild<QListWidget*>()->whatsThis(),
             QStringLiteral("A list of the partitions available on this system."));
    QCOMPARE(mount_points->whatsThis(), QStringLiteral("Select where the partition will be mounted."));
    QCOMPARE(dialog.findChild<QCheckBox*>()->whatsThis(),
             QStringLiteral("Erase and format this device with a new file system."));
    QCOMPARE(file_systems->whatsThis(), QStringLiteral("Select the file system this partition will be formatted."));
    // Comparing the complete list of labels also catches an additional or reordered one.
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels.append(label->text());
    QCOMPARE(labels, QStringList({"Partition", "will be mounted on"}));
}

// With nothing assigned, the list holds the partitions of sda and, for sdb, the disk node in place
// of /dev/sdb1. No entry is preselected, so the user has to pick a partition deliberately.
void MountTest::dialogOffersPartitionsOfLabelledDisksAndWholeDiskFileSystems()
{
    GaldrenWizard wizard;
    wizard.answers().disks = sample_disks();
    MountDialog dialog({}, {}, &wizard.answers());
    auto* list = dialog.findChild<QListWidget*>();
    QCOMPARE(texts_of(list), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sda2", "/dev/sdb"}));
    QVERIFY(!list->currentItem());
}

void MountTest::dialogLeavesOutWhatIsAssigned()
{
    GaldrenWizard wizard;
    wizard.answers().disks = sample_disks();
    // Taken entries are matched exactly. "/dev/SDB" differs in case and leaves /dev/sdb on offer,
    // and "/var" removes just itself, so /var/db and /var/log stay. With "/" gone, the
    // preselection moves on to /home.
    MountDialog dialog({"/dev/sda2", "/dev/SDB"}, {"/", "/var"}, &wizard.answers());
    QCOMPARE(texts_of(dialog.findChild<QListWidget*>()), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb"}));
    QComboBox* mount_points = dialog.findChildren<QComboBox*>().first();
    QCOMPARE(texts_of(mount_points),
             QStringList({"/home", "/opt", "/srv", "/usr", "/usr/local", "/var/db", "/var/log"}));
    QCOMPARE(dialog.mountPoint(), QStringLiteral("/home"));

    // When each fixed mount point is taken the box is empty and so is the value, yet the dialog
    // stays usable because a path outside the list can still be entered.
    MountDialog full({}, all_mount_points, &wizard.answers());
    QCOMPARE(full.findChildren<QComboBox*>().first()->count(), 0);
    QCOMPARE(full.mountPoint(), QString());
    full.setMountPoint(QStringLiteral("/boot"));
    QCOMPARE(full.mountPoint(), QStringLiteral("/boot"));
}

void MountTest::dialogConfirmsOnlyWithAPartition()
{
    GaldrenWizard wizard;
    wizard.answers().disks = sample_disks();
    MountDialog dialog({}, {}, &wizard.answers());
    QPushButton* confirm = button_of(&dialog, QStringLiteral("Confirm"));
    QVERIFY(confirm && button_of(&dialog, QStringLiteral("Cancel")));
    QVERIFY(!confirm->isEnabled());
    // Row 1 is /dev/sda10, since the rows are in text order.
    dialog.findChild<QListWidget*>()->setCurrentRow(1);
    QVERIFY(confirm->isEnabled());
    QCOMPARE(dialog.partition(), QStringLiteral("/dev/sda10"));
    // Clearing the selection must disable Confirm again; otherwise the dialog could be accepted
    // with no partition.
    dialog.findChild<QListWidget*>()->setCurrentItem(nullptr);
    QVERIFY(!confirm->isEnabled());

    GaldrenWizard empty;
    MountDialog nothing({}, {}, &empty.answers());
    QCOMPARE(nothing.findChild<QListWidget*>()->count(), 0);
    QVERIFY(!button_of(&nothing, QStringLiteral("Confirm"))->isEnabled());
}

// Partition and file system accept just the values on offer and keep the previous one otherwise.
// The mount point is free text, as its box is editable.
void MountTest::dialogSetters()
{
    GaldrenWizard wizard;
    wizard.answers().disks = sample_disks();
    MountDialog dialog({}, {}, &wizard.answers());
    dialog.setPartition(QStringLiteral("/dev/sdb"));
    QCOMPARE(dialog.partition(), QStringLiteral("/dev/sdb"));
    dialog.setPartition(QStringLiteral("/dev/SDA1"));  // no match: unchanged
    QCOMPARE(dialog.partition(), QStringLiteral("/dev/sdb"));
    dialog.setMountPoint(QStringLiteral("/srv"));
    QCOMPARE(dialog.mountPoint(), QStringLiteral("/srv"));
    dialog.setFormatPartition(true);
    QVERIFY(dialog.formatPartition());
    dialog.setFileSystem(QStringLiteral("xfs"));
    QCOMPARE(dialog.fileSystem(), QStringLiteral("xfs"));
    dialog.setFileSystem(QStringLiteral("btrfs"));  // not a choice
    QCOMPARE(dialog.fileSystem(), QStringLiteral("xfs"));
}

// The page is built here without a wizard. It starts incomplete because it has no mount for "/",
// and Remove is disabled because no row is selected.
void MountTest::pageStartsEmptyAndIncomplete()
{
    PartitionMountPage page;
    QCOMPARE(page.title(), QStringLiteral("Set Mount Points"));
    QCOMPARE(page.findChild<QListWidget*>()->count(), 0);
    QPushButton* add = button_of(&page, QStringLiteral("&Add Mount..."));
    QPushButton* remove = button_of(&page, QStringLiteral("&Remove Mount"));
    QVERIFY(add && remove);
    QCOMPARE(add->icon().name(), QStringLiteral("list-add"));
    QCOMPARE(remove->icon().name(), QStringLiteral("list-remove"));
    QVERIFY(add->isEnabled());
    QVERIFY(!remove->isEnabled());
    QVERIFY(!page.isComplete());
    QVERIFY(page.mountLines().isEmpty());
}

void MountTest::addingAndRemovingMounts()
{
    GaldrenWizard wizard;
    show_mount_page(wizard);
    auto* page = dynamic_cast<PartitionMountPage*>(wizard.currentPage());
    QVERIFY(page);
    auto* list = page->findChild<QListWidget*>();
    QPushButton* add = button_of(page, QStringLiteral("&Add Mount..."));
    QPushButton* remove = button_of(page, QStringLiteral("&Remove Mount"));
    // Counts each change of the list, not each change of completeness: the first add below raises
    // the signal although the page stays incomplete.
    QSignalSpy changes(page, &QWizardPage::completeChanged);

    QStringList offered_mount_points;
    answer_next_dialog({"/dev/sda2", "/home", false, {}}, nullptr, &offered_mount_points);
    add->click();
    QCOMPARE(offered_mount_points.first(), QStringLiteral("/"));
    QCOMPARE(texts_of(list), QStringList({"/dev/sda2 on /home"}));
    // A mount on /home alone is not enough; the page becomes complete once some partition is
    // mounted on "/".
    QVERIFY(!page->isComplete());
    QCOMPARE(changes.count(), 1);

    QStringList offered_partitions;
    answer_next_dialog({"/dev/sda1", "/", true, "xfs"}, &offered_partitions, &offered_mount_points);
    add->click();
    QVERIFY(!offered_partitions.contains(QStringLiteral("/dev/sda2")));
    // Of the four entries offered at first, /dev/sda2 is now in use, which leaves three.
    QCOMPARE(offered_partitions.size(), 3);
    QCOMPARE(offered_mount_points.first(), QStringLiteral("/"));
    QVERIFY(!offered_mount_points.mid(1).contains(QStringLiteral("/home")));
    QCOMPARE(texts_of(list), QStringList({"/dev/sda2 on /home", "/dev/sda1 on /"}));
    QVERIFY(page->isComplete());

    QListWidgetItem* root = list->item(1);
    QCOMPARE(root->icon().name(), QStringLiteral("drive-harddisk"));
    // Roles above Qt::UserRole (256) carry the parts of a mount: 257 the partition, 258 the mount
    // point, 259 the format flag and 260 the file system. The visible text shows just the first
    // two.
    QCOMPARE(root->data(257).toString(), QStringLiteral("/dev/sda1"));
    QCOMPARE(root->data(258).toString(), QStringLiteral("/"));
    QCOMPARE(root->data(259).toBool(), true);
    QCOMPARE(root->data(260).toString(), QStringLiteral("xfs"));

    // Adding a mount does not select its row, so Remove waits for a selection.
    QVERIFY(!remove->isEnabled());
    list->setCurrentRow(1);
    QVERIFY(remove->isEnabled());
    remove->click();
    QCOMPARE(texts_of(list), QStringList({"/dev/sda2 on /home"}));
    QVERIFY(!page->isComplete());
    // Two adds and one removal make three; selecting a row does not count.
    QCOMPARE(changes.count(), 3);
}

void MountTest::cancelledDialogAddsNothing()
{
    GaldrenWizard wizard;
    show_mount_page(wizard);
    QWizardPage* page = wizard.currentPage();
    // The other fields can stay empty, because the handler presses Cancel before it reads them.
    DialogAnswer cancel;
    cancel.confirm = false;
    answer_next_dialog(cancel);
    button_of(page, QStringLiteral("&Add Mount..."))->click();
    QCOMPARE(page->findChild<QListWidget*>()->count(), 0);
    QVERIFY(!page->isComplete());
}

void MountTest::typedMountPointIsTakenAsIs()
{
    GaldrenWizard wizard;
    show_mount_page(wizard);
    auto* page = dynamic_cast<PartitionMountPage*>(wizard.currentPage());
    // /boot is not among the fixed choices. As format is false, the script gets a mount line and
    // no fs line.
    answer_next_dialog({"/dev/sdb", "/boot", false, {}});
    page->addMount();
    QCOMPARE(texts_of(page->findChild<QListWidget*>()), QStringList({"/dev/sdb on /boot"}));
    QCOMPARE(page->mountLines(), QStringList({"mount /dev/sdb /boot"}));
}

void MountTest::mountLinesInListOrder()
{
    GaldrenWizard wizard;
    show_mount_page(wizard);
    auto* page = dynamic_cast<PartitionMountPage*>(wizard.currentPage());
    answer_next_dialog({"/dev/sda2", "/", true, {}});
    page->addMount();
    answer_next_dialog({"/dev/sda10", "/home", false, "vfat"});
    page->addMount();
    answer_next_dialog({"/dev/sda1", "/var", true, "jfs"});
    page->addMount();
    // The lines follow the order of adding, not the names. A formatted partition gets its fs line
    // just before its mount line, since the file system must exist before it can be mounted. The
    // empty file system falls back to ext4, and the vfat chosen for /dev/sda10 is dropped because
    // format is false.
    QCOMPARE(page->mountLines(), QStringList({"fs /dev/sda2 ext4", "mount /dev/sda2 /", "mount /dev/sda10 /home",
                                              "fs /dev/sda1 jfs", "mount /dev/sda1 /var"}));
}

void MountTest::manualPageTexts()
{
    PartitionManualPage page;
    QCOMPARE(page.title(), QStringLiteral("Launch Manual Partitioner"));
    auto* label = page.findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("Choose 'Launch Partitioner' to launch the manual partitioning utility.\n\n"
                                           "When you have finished partitioning the disk, quit the partitioning "
                                           "utility and choose Next."));
    QVERIFY(label->wordWrap());
    QPushButton* launch = button_of(&page, QStringLiteral("Launch Partitioner"));
    QVERIFY(launch);
    QCOMPARE(launch->whatsThis(), QStringLiteral("Opens the partition editor."));
    // Complete from the start, so the user may go on without launching the editor.
    QVERIFY(page.isComplete());

    GaldrenWizard wizard;
    QCOMPARE(wizard.page(int(PageId::PartitionManual))->nextId(), int(PageId::PartitionMountpoints));
}

void MountTest::launchRunsTheEditorThroughSudoAndWaits()
{
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString record = bin.filePath(QStringLiteral("record"));
    QFile sudo(bin.filePath(QStringLiteral("sudo")));
    QVERIFY(sudo.open(QIODevice::WriteOnly));
    sudo.write(QStringLiteral("#!/bin/sh\nsleep 0.3\nprintf '%s|' \"$@\" >> '%1'\nexit 3\n").arg(record).toUtf8());
    sudo.close();
    QVERIFY(sudo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray saved_path = qgetenv("PATH");
    // The directory goes in front so that this sudo is found first; the old path stays behind it
    // because the script needs sleep.
    qputenv("PATH", bin.path().toUtf8() + ":" + saved_path);

    GaldrenWizard wizard;
    wizard.setStartId(int(PageId::PartitionManual));
    wizard.show();
    QWizardPage* page = wizard.currentPage();
    QPushButton* launch = button_of(page, QStringLiteral("Launch Partitioner"));
    QElapsedTimer clock;
    clock.start();
    launch->click();
    // The script sleeps for 300 ms, so a shorter time would mean that the click returned before
    // the editor had ended.
    QVERIFY(clock.elapsed() >= 300);
    launch->click();  // once more: a second run
    qputenv("PATH", saved_path);

    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // Two runs with one argument each: the editor's path is all that sudo receives.
    QCOMPARE(recorded.readAll(), QByteArray("/usr/bin/partitionmanager|/usr/bin/partitionmanager|"));
    QCOMPARE(wizard.currentId(), int(PageId::PartitionManual));
    QVERIFY(page->isComplete());
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PartitionMountpoints));
}

void MountTest::launchWithoutSudoChangesNothing()
{
    QTemporaryDir empty;
    const QByteArray saved_path = qgetenv("PATH");
    // An empty directory as the whole path means that sudo cannot be found. The test passes as
    // long as the call returns normally.
    qputenv("PATH", empty.path().toUtf8());
    PartitionManualPage::launchPartitioner();
    qputenv("PATH", saved_path);
}

QTEST_MAIN(MountTest)
#include "wizard_disks_mount_test.moc"
