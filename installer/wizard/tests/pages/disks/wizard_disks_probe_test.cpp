// Disk detection: the probe on its worker thread, the detection page's
// states, the rebuilt disk page and the automatic step forward.
#include "disks_test_support.h"
#include "sysfs_fixture.h"

#include "galdren_wizard/galdren_wizard.h"
#include "pages/disks/partition_disk_page.h"
#include "pages/disks/partition_page.h"
#include "pages/disks/partition_probe_thread.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString waiting_text =
    QStringLiteral("Please wait while System Installation collects information on your computer's disk drives.");
const QString finished_text =
    QStringLiteral("System Installation has finished scanning your computer for disk drives.\n\n"
                   "If you've changed your computer's disk drive layout, choose Rescan Devices to run another scan.");

// An upper limit, not a delay: the QTRY macros return as soon as their condition holds. It has to
// stay well above the second for which the detection screen remains up.
constexpr int probe_timeout_ms = 10000;

// Borrowed pointers into a detection page, which owns the widgets. They stay usable after the
// wizard has moved on, because that page is kept.
struct DetectionView {
    QLabel* status = nullptr;
    QProgressBar* busy = nullptr;
    QPushButton* rescan = nullptr;
};

DetectionView view_of(QWizardPage* page)
{
    DetectionView view;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        // The status label is recognised by its word wrap, which sets it apart from other labels
        // on the page.
        if (label->wordWrap())
            view.status = label;
    }
    view.busy = page->findChild<QProgressBar*>();
    view.rescan = page->findChild<QPushButton*>();
    return view;
}

// Looks the page up anew at each call. A finished rescan replaces the disk page, so a list pointer
// kept from before would dangle.
QListWidget* disk_list_of(GaldrenWizard& wizard)
{
    QWizardPage* page = wizard.page(int(PageId::PartitionDisk));
    return page ? page->findChild<QListWidget*>() : nullptr;
}

}  // namespace

// Each test gets its own fake sysfs tree, fills it with disks and then shows a wizard or starts a
// probe thread. Results from the worker arrive through the event loop, which is why the tests wait
// with QTRY macros rather than sleeping.
class ProbeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void constructedPageWaitsIncomplete();
    void firstShowingProbesAndMovesOn();
    void backAndContinueDoesNotProbeAgain();
    void rescanRebuildsTheDiskPage();
    void goingOnDuringARescanEndsOnTheNewDiskPage();
    void noDisksLeadToTheNotice();
    void threadHandsOverANewList();
    void closingDuringAProbeIsQuick();

private:
    std::unique_ptr<SysfsFixture> fixture;
};

void ProbeTest::initTestCase() { disks_test::keep_only_disk_pages(); }

// Runs before each test function. The variable directs the probe to the fixture's tree, so it must
// be set before a wizard is shown, as showing the detection page starts the probe.
void ProbeTest::init()
{
    fixture = std::make_unique<SysfsFixture>();
    qputenv("PLATTOR_ROOT", QByteArray::fromStdString(fixture->root()));
}

// Runs after each test function, when its wizard is already destroyed, so no probe is still
// reading the tree as it goes away.
void ProbeTest::cleanup()
{
    fixture.reset();
    qunsetenv("PLATTOR_ROOT");
}

void ProbeTest::constructedPageWaitsIncomplete()
{
    PartitionPage page;
    QCOMPARE(page.title(), QStringLiteral("Detecting Disks"));
    const DetectionView view = view_of(&page);
    QVERIFY(view.status && view.busy && view.rescan);
    QCOMPARE(view.status->text(), QString());
    // Minimum and maximum both 0 make Qt draw a busy indicator instead of a percentage.
    QCOMPARE(view.busy->minimum(), 0);
    QCOMPARE(view.busy->maximum(), 0);
    // isHidden() is used because the page itself was never shown: isVisible() would be false for
    // all its children, whether or not they were hidden explicitly.
    QVERIFY(!view.busy->isHidden());
    QVERIFY(view.rescan->isHidden());
    QCOMPARE(view.rescan->text(), QStringLiteral("Rescan Devices"));
    QVERIFY(!page.isComplete());
    QCOMPARE(page.nextId(), -1);  // outside a wizard
}

void ProbeTest::firstShowingProbesAndMovesOn()
{
    // Four disks go in and three are expected back: the removable sdb counts, loop0 does not. They
    // return in the order nvme0n1, sda, sdb, although sda was added first.
    const std::string sda = fixture->add_disk("devices/pci0000:00/ata1/host0/target0/0:0:0:0", "sda", 2 * 1024 * 2048);
    fixture->add_partition(sda, "sda1", 1, 1024 * 2048);
    fixture->add_disk("devices/pci0000:00/nvme/nvme0", "nvme0n1", 8 * 1024 * 2048);
    // Asked with removable media and without loop devices.
    const std::string stick = fixture->add_disk("devices/platform/usb1/1-1/host6/target6/6:0:0:0", "sdb", 1024 * 2048);
    fixture->write_attribute(stick + "/removable", "1");
    fixture->add_disk("devices/virtual", "loop0", 1024 * 2048);

    GaldrenWizard wizard;
    QCOMPARE(wizard.startId(), int(PageId::Partition));
    QElapsedTimer clock;
    clock.start();
    wizard.show();
    QCOMPARE(wizard.currentId(), int(PageId::Partition));
    // Kept in variables because currentPage() will name the disk page once the probe is done,
    // while the end of the test still checks this one.
    QWizardPage* page = wizard.currentPage();
    const DetectionView view = view_of(page);
    QCOMPARE(view.status->text(), waiting_text);
    QVERIFY(!view.busy->isHidden());
    QVERIFY(view.rescan->isHidden());
    QVERIFY(!view.rescan->isEnabled());
    QVERIFY(!page->isComplete());
    // During the first scan Next is blocked, as there is no disk page content to go to yet; a
    // later rescan leaves it open.
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());

    // Waiting this way keeps the event loop running, without which the worker's result would not
    // be delivered and the page would not change.
    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), int(PageId::PartitionDisk), probe_timeout_ms);
    QVERIFY2(clock.elapsed() >= 1000, "the detection screen stays up at least a second");
    QCOMPARE(int(wizard.answers().disks.size()), 3);
    QCOMPARE(wizard.answers().disks[0].node, std::string("/dev/nvme0n1"));
    QCOMPARE(wizard.answers().disks[1].node, std::string("/dev/sda"));
    QCOMPARE(wizard.answers().disks[2].node, std::string("/dev/sdb"));
    QCOMPARE(wizard.answers().disks[1].partitions().size(), std::size_t(1));  // asked with partitions
    QVERIFY(dynamic_cast<PartitionDiskPage*>(wizard.currentPage()));
    QCOMPARE(disk_list_of(wizard)->count(), 3);

    QCOMPARE(view.status->text(), finished_text);
    QVERIFY(view.busy->isHidden());
    QVERIFY(!view.rescan->isHidden());
    QVERIFY(view.rescan->isEnabled());
    QVERIFY(page->isComplete());
}

void ProbeTest::backAndContinueDoesNotProbeAgain()
{
    fixture->add_disk("devices/pci0000:00/ata1/host0/target0/0:0:0:0", "sda", 2048 * 2048);
    GaldrenWizard wizard;
    wizard.show();
    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), int(PageId::PartitionDisk), probe_timeout_ms);
    QPointer<QWizardPage> disk_page = wizard.currentPage();

    wizard.back();
    QCOMPARE(wizard.currentId(), int(PageId::Partition));
    const DetectionView view = view_of(wizard.currentPage());
    QCOMPARE(view.status->text(), finished_text);
    QVERIFY(!view.rescan->isHidden());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());

    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PartitionDisk));
    // The same object as before shows that the disk page was not rebuilt, so a choice made there
    // would survive going back.
    QCOMPARE(wizard.currentPage(), disk_page.data());
    QCOMPARE(wizard.currentPage()->findChildren<PartitionProbeThread*>().size(), 0);
    // The thread object of the first probe stays a child of the detection page; a second probe
    // would have added another.
    QCOMPARE(wizard.page(int(PageId::Partition))->findChildren<PartitionProbeThread*>().size(), 1);
}

void ProbeTest::rescanRebuildsTheDiskPage()
{
    fixture->add_disk("devices/pci0000:00/ata1/host0/target0/0:0:0:0", "sda", 2048 * 2048);
    GaldrenWizard wizard;
    wizard.show();
    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), int(PageId::PartitionDisk), probe_timeout_ms);
    QListWidget* list = disk_list_of(wizard);
    list->setCurrentRow(0);
    QCOMPARE(wizard.answers().auto_disk, std::string("/dev/sda"));
    QPointer<QWizardPage> old_disk_page = wizard.currentPage();

    // Added to the tree after the first scan, so just a real rescan can bring the count to two.
    fixture->add_disk("devices/platform/usb1/1-1/host6/target6/6:0:0:0", "sdb", 1024 * 2048);
    wizard.back();
    const DetectionView view = view_of(wizard.currentPage());
    view.rescan->click();
    QCOMPARE(view.status->text(), waiting_text);
    QVERIFY(!view.busy->isHidden());
    QVERIFY(view.rescan->isHidden());
    QVERIFY(!view.rescan->isEnabled());
    // Unlike in the first scan, the page stays complete, because the earlier results are still
    // there to go on with.
    QVERIFY(wizard.currentPage()->isComplete());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), int(PageId::PartitionDisk), probe_timeout_ms);
    QVERIFY(wizard.currentPage() != old_disk_page.data());
    // The old page is deleted a little after the new one is in place, so this needs the event loop
    // and cannot be checked at once.
    QTRY_VERIFY(old_disk_page.isNull());
    QCOMPARE(int(wizard.answers().disks.size()), 2);
    list = disk_list_of(wizard);
    QCOMPARE(list->count(), 2);
    QVERIFY(!list->currentItem());
    QVERIFY(!wizard.currentPage()->isComplete());
    QCOMPARE(wizard.answers().auto_disk, std::string("/dev/sda"));  // left as it was, but no longer chosen
    // The first probe's thread object goes; the page keeps only the current one.
    QTRY_COMPARE(wizard.page(int(PageId::Partition))->findChildren<PartitionProbeThread*>().size(), 1);
}

void ProbeTest::goingOnDuringARescanEndsOnTheNewDiskPage()
{
    fixture->add_disk("devices/pci0000:00/ata1/host0/target0/0:0:0:0", "sda", 2048 * 2048);
    GaldrenWizard wizard;
    wizard.show();
    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), int(PageId::PartitionDisk), probe_timeout_ms);
    wizard.back();
    view_of(wizard.currentPage()).rescan->click();

    // Continue is open during the rescan: on to the old disk page and past it.
    wizard.next();
    // The disk page is complete only with a disk selected, so the test picks one as a user would
    // before going on.
    disk_list_of(wizard)->setCurrentRow(0);
    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PartitionManipulation));
    QPointer<QWizardPage> old_disk_page = wizard.page(int(PageId::PartitionDisk));

    // The old page disappearing is the sign that the rescan has finished. The wizard, which stood
    // one page further on, has then been taken back to the new disk page, and the later page is no
    // longer in its history.
    QTRY_VERIFY_WITH_TIMEOUT(old_disk_page.isNull(), probe_timeout_ms);
    QCOMPARE(wizard.currentId(), int(PageId::PartitionDisk));
    QCOMPARE(wizard.visitedIds(), QList<int>({int(PageId::Partition), int(PageId::PartitionDisk)}));
    QVERIFY(!disk_list_of(wizard)->currentItem());
    QVERIFY(!wizard.currentPage()->isComplete());
}

// The fixture tree has no disks. The wizard still moves on by itself, but the disk page hides its
// list and stays incomplete, which blocks Next.
void ProbeTest::noDisksLeadToTheNotice()
{
    GaldrenWizard wizard;
    wizard.show();
    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), int(PageId::PartitionDisk), probe_timeout_ms);
    QVERIFY(wizard.answers().disks.empty());
    QVERIFY(disk_list_of(wizard)->isHidden());
    QVERIFY(!wizard.currentPage()->isComplete());
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
}

void ProbeTest::threadHandsOverANewList()
{
    fixture->add_disk("devices/pci0000:00/ata1/host0/target0/0:0:0:0", "sda", 2048 * 2048);
    PartitionProbeThread thread;
    void* received = nullptr;
    // Passing this as context makes the lambda run in the test's own thread through the event
    // loop, so received is not written by the worker.
    connect(&thread, &PartitionProbeThread::foundDisks, this, [&received](void* disks) { received = disks; });
    thread.start();
    QTRY_VERIFY_WITH_TIMEOUT(received != nullptr, probe_timeout_ms);
    // The signal hands over a heap-allocated vector as a bare pointer, and the receiver must
    // delete it; the unique_ptr takes that over.
    std::unique_ptr<std::vector<Galdren::Plattor::Disk>> disks(
        static_cast<std::vector<Galdren::Plattor::Disk>*>(received));
    QCOMPARE(int(disks->size()), 1);
    QCOMPARE(disks->front().node, std::string("/dev/sda"));
    // The thread must have finished before its object leaves scope, since destroying a running
    // QThread aborts the program.
    QVERIFY(thread.wait(probe_timeout_ms));
}

void ProbeTest::closingDuringAProbeIsQuick()
{
    auto* wizard = new GaldrenWizard;
    wizard->show();
    QCOMPARE(wizard->page(int(PageId::Partition))->findChildren<PartitionProbeThread*>().size(), 1);
    QElapsedTimer clock;
    clock.start();
    delete wizard;  // waits for the worker, which stops at the wizard's request
    // The limit lies below the second for which the detection screen normally stays up, so closing
    // must not sit that time out.
    QVERIFY(clock.elapsed() < 900);
}

QTEST_MAIN(ProbeTest)
#include "wizard_disks_probe_test.moc"
