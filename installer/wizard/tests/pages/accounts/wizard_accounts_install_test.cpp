// Install writes "/etc/galdren/installfile" (on a private tmpfs in this
// test): the composed script, readable by its owner only; when the file
// cannot be written the wizard says so and stays open.
#include "galdren_wizard/galdren_wizard.h"

#include "answer_stand_ins.h"
#include "modal_watch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>

class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void installWritesTheScript();
    void anOldScriptIsReplacedAndHidden();
    void aDirectoryInTheWayKeepsTheWizardOpen();
    void anUnhashablePassphraseIsNotInstalled();
    void aReadOnlyDirectoryKeepsTheWizardOpen();

private:
    void expectRefusal(const QString &error_text, bool composed = false, const QString &root_passphrase = {});

    QTemporaryDir helper_dir;
};

namespace {

const QString script_path = QStringLiteral("/etc/galdren/installfile");

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t permissions_of(const QString &path)
{
    struct stat status {};
    if (::stat(path.toLocal8Bit().constData(), &status) != 0)
        return 07777;
    return status.st_mode & 07777;
}

void prepare(GaldrenWizard &wizard)
{
    wizard.network_enabled = false;
    set_answers(wizard, 0, QStringLiteral("UTC"), QStringLiteral("written-box"));
    wizard.setField(QStringLiteral("rootpw"), QStringLiteral("never in the clear"));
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
    helper.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/calls\"\n");
    helper.close();
    QVERIFY(helper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("PATH", (helper_dir.path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
}

void InstallTest::init()
{
    QFile::remove(helper_dir.filePath(QStringLiteral("calls")));
}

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
    QVERIFY(script.contains("\nrootpw $6$"));
    QVERIFY(!script.contains("never in the clear"));
    QCOMPARE(permissions_of(script_path), mode_t(0600));
    QCOMPARE(read_file(helper_dir.filePath(QStringLiteral("calls"))), QByteArray("written-box\n"));
}

void InstallTest::anOldScriptIsReplacedAndHidden()
{
    QFile old(script_path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    QVERIFY(::chmod(script_path.toLocal8Bit().constData(), 0644) == 0);

    GaldrenWizard wizard;
    prepare(wizard);
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const QByteArray script = read_file(script_path);
    QVERIFY(script.startsWith("network false\n"));
    QVERIFY(!script.contains('x' + QByteArray("xxxx")));
    QCOMPARE(permissions_of(script_path), mode_t(0600));
}

void InstallTest::expectRefusal(const QString &error_text, bool composed, const QString &root_passphrase)
{
    GaldrenWizard wizard;
    prepare(wizard);
    if (!root_passphrase.isEmpty())
        wizard.setField(QStringLiteral("rootpw"), root_passphrase);
    wizard.show();
    SeenMessage seen;
    close_next_message(seen);
    wizard.accept();
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.parent, static_cast<QWidget *>(&wizard));
    QCOMPARE(seen.title, QStringLiteral("Couldn't Save Script"));
    QCOMPARE(seen.text, QStringLiteral("An issue occurred while saving the installation script: ") + error_text);
    QVERIFY(wizard.isVisible());
    QVERIFY(wizard.result() != int(QDialog::Accepted));
    // The helper runs only when the script was composed.
    QCOMPARE(QFile::exists(helper_dir.filePath(QStringLiteral("calls"))), composed);
}

void InstallTest::aDirectoryInTheWayKeepsTheWizardOpen()
{
    QVERIFY(QFile::remove(script_path));
    QVERIFY(QDir().mkdir(script_path));
    expectRefusal(QStringLiteral("Is a directory"));
    QVERIFY(QDir().rmdir(script_path));
}

void InstallTest::anUnhashablePassphraseIsNotInstalled()
{
    // Too long for the crypt facility: the script would give root no passphrase.
    expectRefusal(QStringLiteral("A passphrase could not be hashed."), true, QString(600, QLatin1Char('p')));
    QVERIFY(!read_file(script_path).contains("rootpw"));
}

void InstallTest::aReadOnlyDirectoryKeepsTheWizardOpen()
{
    QVERIFY(::mount(nullptr, "/etc/galdren", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    expectRefusal(QStringLiteral("Read-only file system"));
}

QTEST_MAIN(InstallTest)
#include "wizard_accounts_install_test.moc"
