// Install writes "/etc/galdren/installfile" (on a private tmpfs in this
// test): the composed script, readable by its owner only, put in place whole;
// when it cannot be written the wizard says so, stays open and keeps the
// earlier script. A page that refuses to finish comes before all of it.
#include "pages/disks/partition_mount_page.h"

#include "galdren_wizard/galdren_wizard.h"

#include "answer_stand_ins.h"
#include "modal_watch.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>

// The slots depend on their order: two remove the script that an earlier slot left, the full disk
// slot leaves the one that the read-only slot needs, and after the read-only remount nothing can
// be written, so that slot must be last.
class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void installWritesTheScript();
    void aMissingXauthHelperDoesNotHoldBackInstall();
    void anOldScriptIsReplacedAndHidden();
    void aRunningToolHoldsBackTheWholeInstall();
    void aDirectoryInTheWayKeepsTheWizardOpen();
    void anUnhashablePassphraseKeepsTheEarlierScript();
    void aFullDiskKeepsTheEarlierScript();
    void aReadOnlyDirectoryKeepsTheWizardOpen();

private:
    void expectRefusal(const QString& error_text, GaldrenWizard& wizard);
    QByteArray helperCalls() const;

    QTemporaryDir helper_dir;
};

namespace {

const QString script_path = QStringLiteral("/etc/galdren/installfile");

// A file that is missing or cannot be opened reads as empty. So helperCalls() is empty when the
// helper never ran, and a directory at the script's path reads the same before and after.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mask drops the file type and keeps the special bits, so 0600 means just that. A failed
// stat() gives 07777, which cannot pass for 0600.
mode_t permissions_of(const QString& path)
{
    struct stat status {};
    if (::stat(path.toLocal8Bit().constData(), &status) != 0)
        return 07777;
    return status.st_mode & 07777;
}

void prepare(GaldrenWizard& wizard)
{
    wizard.answers().network_enabled = false;
    set_answers(wizard, 0, QStringLiteral("UTC"), QStringLiteral("written-box"));
    wizard.setField(QStringLiteral("rootpw"), QStringLiteral("never in the clear"));
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Everything in the script's directory: the script and no temporary file.
QStringList script_directory()
{
    return QDir(QStringLiteral("/etc/galdren")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void add_mount_line(GaldrenWizard& wizard, const QString& partition, const QString& mount_point)
{
    auto* list = wizard.page(int(PageId::PartitionMountpoints))->findChild<QListWidget*>();
    QVERIFY(list);
    auto* item = new QListWidgetItem(list);
    item->setData(PartitionMountPage::PartitionRole, partition);
    item->setData(PartitionMountPage::MountPointRole, mount_point);
    item->setData(PartitionMountPage::FormatRole, false);
}

}  // namespace

void InstallTest::initTestCase()
{
    QVERIFY2(QDir(QStringLiteral("/etc/galdren")).exists() && QDir(QStringLiteral("/etc/galdren")).isEmpty(),
             "run inside private-mounts with a tmpfs over /etc/galdren");
    register_answer_stand_ins();
    QVERIFY(helper_dir.isValid());
    QFile helper(helper_dir.filePath(QStringLiteral("galdren-xauth-helper")));
    QVERIFY(helper.open(QIODevice::WriteOnly));
    // Each run appends its first argument as one line to a file beside the helper, so the tests
    // see how often it ran and with which host name.
    helper.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/calls\"\n");
    helper.close();
    QVERIFY(helper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The helper's directory comes first so that this helper wins over an installed one; the
    // system directories stay for sleep and dirname.
    qputenv("PATH", (helper_dir.path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
}

// Qt Test calls this before each test, so a test sees only its own helper calls. The log may not
// exist yet, so the result is not checked.
void InstallTest::init() { QFile::remove(helper_dir.filePath(QStringLiteral("calls"))); }

QByteArray InstallTest::helperCalls() const { return read_file(helper_dir.filePath(QStringLiteral("calls"))); }

void InstallTest::installWritesTheScript()
{
    GaldrenWizard wizard;
    prepare(wizard);
    wizard.show();
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QVERIFY(!wizard.isVisible());

    const QByteArray script = read_file(script_path);
    QVERIFY(script.startsWith("network false\nhostname written-box\n"));
    QVERIFY(script.endsWith("\ntimezone UTC"));
    // $6$ is the crypt prefix of a SHA-512 hash, so the field set in prepare() has to arrive
    // hashed.
    QVERIFY(script.contains("\nrootpw $6$"));
    QVERIFY(!script.contains("never in the clear"));
    QCOMPARE(permissions_of(script_path), mode_t(0600));
    QCOMPARE(script_directory(), QStringList{"installfile"});
    QCOMPARE(helperCalls(), QByteArray("written-box\n"));
}

void InstallTest::aMissingXauthHelperDoesNotHoldBackInstall()
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    GaldrenWizard wizard;
    prepare(wizard);
    wizard.accept();
    // Put back before the checks, since a failed check leaves the slot at once and the later slots
    // would lose the helper.
    qputenv("PATH", path);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QVERIFY(read_file(script_path).startsWith("network false\nhostname written-box\n"));
}

void InstallTest::anOldScriptIsReplacedAndHidden()
{
    QFile old(script_path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Far longer than the new script, so writing over it without cutting it would leave a tail of
    // x. The mode 0644 below likewise shows that the old permissions are not carried over.
    old.write(QByteArray(100000, 'x'));
    old.close();
    QVERIFY(::chmod(script_path.toLocal8Bit().constData(), 0644) == 0);

    GaldrenWizard wizard;
    prepare(wizard);
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const QByteArray script = read_file(script_path);
    QVERIFY(script.startsWith("network false\n"));
    // A run of five, because a single x is part of the new script too, in "written-box".
    QVERIFY(!script.contains('x' + QByteArray("xxxx")));
    QCOMPARE(permissions_of(script_path), mode_t(0600));
}

void InstallTest::aRunningToolHoldsBackTheWholeInstall()
{
    QVERIFY(QFile::remove(script_path));
    GaldrenWizard wizard;
    prepare(wizard);
    wizard.answers().disk_lines = QStringList{QStringLiteral("mount /dev/sda1 /")};
    add_mount_line(wizard, QStringLiteral("/dev/sda2"), QStringLiteral("/home"));
    // Set before show(), which starts the wizard at this page, so that the Finish button meets the
    // commit page's refusal.
    wizard.setStartId(int(PageId::Commit));
    wizard.show();

    QProcess tool;
    tool.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(tool.waitForStarted());
    wizard.answers().launched_tools = {&tool};
    // Two refusals and one success make three clicks. Were the mount lines added at each attempt,
    // they would be in the script three times; the counts below allow one.
    for (int refusal = 0; refusal < 2; ++refusal) {
        SeenMessage seen;
        close_next_message(seen);
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.title, QStringLiteral("Tool(s) Still Running"));
        QVERIFY(wizard.isVisible());
        QVERIFY(script_directory().isEmpty());
        QVERIFY(helperCalls().isEmpty());
    }

    tool.kill();
    QVERIFY(tool.waitForFinished());
    wizard.button(QWizard::FinishButton)->click();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const QByteArray script = read_file(script_path);
    QCOMPARE(script.count("\nmount /dev/sda1 /\n"), 1);
    QCOMPARE(script.count("\nmount /dev/sda2 /home\n"), 1);
    QCOMPARE(helperCalls(), QByteArray("written-box\n"));
    wizard.answers().launched_tools.clear();
}

// The caller makes the save fail first and must leave one entry named installfile, a file or a
// directory. A failed check returns from this function only, so the caller still gets to its own
// clean-up.
void InstallTest::expectRefusal(const QString& error_text, GaldrenWizard& wizard)
{
    const QByteArray earlier = read_file(script_path);
    wizard.show();
    SeenMessage seen;
    close_next_message(seen);
    wizard.accept();
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.parent, static_cast<QWidget*>(&wizard));
    QCOMPARE(seen.title, QStringLiteral("Couldn't Save Script"));
    QCOMPARE(seen.text, QStringLiteral("An issue occurred while saving the installation script: ") + error_text);
    QVERIFY(wizard.isVisible());
    QVERIFY(wizard.result() != int(QDialog::Accepted));
    QCOMPARE(read_file(script_path), earlier);
    QCOMPARE(script_directory(), QStringList{"installfile"});
    // The helper runs only once the script is in place.
    QVERIFY(helperCalls().isEmpty());
}

void InstallTest::aDirectoryInTheWayKeepsTheWizardOpen()
{
    QVERIFY(QFile::remove(script_path));
    QVERIFY(QDir().mkdir(script_path));
    GaldrenWizard wizard;
    prepare(wizard);
    expectRefusal(QStringLiteral("Is a directory"), wizard);
    // rmdir() succeeds on an empty directory only, so this also shows that nothing was put inside.
    QVERIFY(QDir().rmdir(script_path));
}

void InstallTest::anUnhashablePassphraseKeepsTheEarlierScript()
{
    // The host name differs from the one in prepare(), so a script replaced in spite of the error
    // would be noticed.
    write_file(script_path, "network false\nhostname earlier-box");
    GaldrenWizard wizard;
    prepare(wizard);
    // Too long for the crypt facility: the script would give root no passphrase.
    wizard.setField(QStringLiteral("rootpw"), QString(600, QLatin1Char('p')));
    expectRefusal(QStringLiteral("A passphrase could not be hashed."), wizard);
}

void InstallTest::aFullDiskKeepsTheEarlierScript()
{
    // Room for two pages: the earlier script takes one, the new one needs two.
    write_file(script_path, "network false\nhostname earlier-box");
    // A remount changes the size limit in place and keeps the files, so the earlier script stays.
    QVERIFY(::mount(nullptr, "/etc/galdren", nullptr, MS_REMOUNT, "size=8k") == 0);
    GaldrenWizard wizard;
    prepare(wizard);
    // The URLs alone come to 3790 characters, 10 of 37 and 90 of 38, so with its other lines the
    // script outgrows one page of 4096 bytes.
    for (int i = 0; i < 100; ++i)
        wizard.answers().repository_urls << QStringLiteral("https://repository.example/%1/packages").arg(i);
    expectRefusal(QStringLiteral("No space left on device"), wizard);
    QVERIFY(::mount(nullptr, "/etc/galdren", nullptr, MS_REMOUNT, "size=1m") == 0);
}

void InstallTest::aReadOnlyDirectoryKeepsTheWizardOpen()
{
    // The earlier script can still be read, so expectRefusal() can compare it, while writing to
    // the directory fails.
    QVERIFY(::mount(nullptr, "/etc/galdren", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    GaldrenWizard wizard;
    prepare(wizard);
    expectRefusal(QStringLiteral("Read-only file system"), wizard);
}

QTEST_MAIN(InstallTest)
#include "wizard_accounts_install_test.moc"
