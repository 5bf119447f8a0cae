// The installation script composed from the wizard's answers: every step in
// order, the choices that change it, the hashed passphrases, and composing
// as often as asked without changing anything.
#include "pages/accounts/account_page.h"
#include "pages/accounts/user_account_widget.h"
#include "pages/disks/partition_mount_page.h"
#include "pages/intro/keymap_table.h"

#include "galdren_wizard/galdren_wizard.h"

#include "account_rows.h"
#include "answer_stand_ins.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <crypt.h>

#include <gscript/script.h>

#include <memory>

// The script library's record calls, which the executor provides: here they
// gather the validation's errors.
bool pretty = false;
namespace {
// At namespace scope because output_log is a free function without any context argument.
// theExecutorAcceptsWhatTheRowsTake empties it before validating and prints it on failure.
QStringList validation_errors;
}
// The signature has to match the library's declaration, or the program would not link. Only the
// level "error" is kept, as "where: message"; other records are dropped.
void output_log(const std::string& level, const std::string&, const std::string& where, const std::string& message,
                const std::string&)
{
    if (level == "error")
        validation_errors << QString::fromStdString(where + ": " + message);
}

// QFETCH and addColumn carry these enums inside a QVariant, which needs them to be known to the
// meta type system.
Q_DECLARE_METATYPE(Arch)
Q_DECLARE_METATYPE(Subarch)
Q_DECLARE_METATYPE(PackageType)
Q_DECLARE_METATYPE(DesktopType)

class ScriptTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once at the start, and init and cleanup around each test function
    // and each data row. No row sees the answers of the one before it.
    void initTestCase();
    void init();
    void cleanup();
    void wholeScript();
    void passphrasesAreWrittenOnlyAsTheirHashes();
    void networking_data();
    void networking();
    void disks_data();
    void disks();
    void mountPageLinesFollowTheManualLines();
    void software_data();
    void software();
    void systemChoices();
    void accountsStopAtTheFirstBlankRow();
    void aLineBreakInAValueCannotStartALine();
    void composingChangesNothing();
    void theExecutorAcceptsWhatTheRowsTake();

private:
    QStringList compose();
    QString helperCalls() const;
    void addMountLine(const QString& partition, const QString& mount_point);

    // Declared before the wizard so that it is destroyed after it, the same order that cleanup
    // uses.
    std::unique_ptr<QTemporaryDir> helper_dir;
    std::unique_ptr<GaldrenWizard> wizard;
};

namespace {

// Has no anchors, because it serves both to check a single hash and to replace the hashes within a
// whole script.
const QRegularExpression sha512_hash(QStringLiteral("\\$6\\$[A-Za-z0-9+/]{11}\\$[./A-Za-z0-9]{86}"));

// The lines after the first line starting with `after` up to the first one
// starting with `before`.
QStringList between(const QStringList& lines, const QString& after, const QString& before)
{
    // If no line starts with `after`, this index ends at the size of the list and the result is
    // empty.
    qsizetype first = 0;
    while (first < lines.size() && !lines[first].startsWith(after))
        ++first;
    QStringList part;
    // Neither boundary line is included, and without a `before` line the part runs to the end. For
    // "hostname x", "arch ppc", "mount /", "version stable", the range from "arch " to "version "
    // is just "mount /".
    for (qsizetype i = first + 1; i < lines.size() && !lines[i].startsWith(before); ++i)
        part << lines[i];
    return part;
}

// The cast gives null if the page under this id is of another type.
AccountPage* accounts_of(GaldrenWizard& wizard)
{
    return dynamic_cast<AccountPage*>(wizard.page(int(PageId::Accounts)));
}

// Hashes the passphrase again with the method and salt found in `hash` and compares the results.
// crypt_r may return null, which counts as no match. The result points into `work`, so it is
// compared before this function returns.
bool hash_matches(const QString& hash, const QString& passphrase)
{
    crypt_data work{};
    const char* again = crypt_r(passphrase.toUtf8().constData(), hash.toLatin1().constData(), &work);
    return again && hash == QLatin1String(again);
}

}  // namespace

void ScriptTest::initTestCase() { register_answer_stand_ins(); }

// Gives each test a private helper directory and a wizard with the same plain answers: x86_64, no
// network, no disk lines. Tests then change only what they are about.
void ScriptTest::init()
{
    // A helper that records its arguments, first on the search path.
    helper_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(helper_dir->isValid());
    const QString helper = helper_dir->filePath(QStringLiteral("galdren-xauth-helper"));
    QFile script(helper);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Each call appends one line to "calls" beside the helper, with a "|" after every argument:
    // the arguments a and b become "a|b|". The exit status 3 reports failure to whoever runs it.
    script.write(
        "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$(dirname \"$0\")/calls\"\necho >> \"$(dirname \"$0\")/calls\"\nexit 3\n");
    // Closed before it can be run, so that the whole text is on disk and the file is no longer
    // open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The directory comes first so that this helper wins over an installed one. The system
    // directories stay on the path because the helper itself calls dirname.
    qputenv("PATH", (helper_dir->path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());

    wizard = std::make_unique<GaldrenWizard>();
    // Set explicitly, so that the expected lines don't depend on the machine that runs the tests.
    wizard->answers().arch = Arch::x86_64;
    wizard->answers().subarch = Subarch::NoSubarch;
    wizard->answers().network_enabled = false;
    wizard->answers().disk_lines.clear();
    // The index is dereferenced without a check, so the layout name must exist in the keymap
    // table. These values return as the keymap, timezone and hostname lines.
    set_answers(*wizard, *keymap_index_of("de"), QStringLiteral("Europe/Berlin"), QStringLiteral("tarvel-box"));
    // Without the admin choice the usergroups line ends at "games"; with it, "usb,kvm,wheel"
    // follow.
    accounts_of(*wizard)->account_widgets[0]->setAdmin(false);
}

// The wizard goes first, while the helper directory still exists.
void ScriptTest::cleanup()
{
    wizard.reset();
    helper_dir.reset();
}

QStringList ScriptTest::compose()
{
    const QString script = wizard->composeScript();
    // Only a warning here; wholeScript is the test that fails on it. A trailing line feed would
    // make split add an empty last element, and the tests that look at the last line would see
    // that instead.
    if (script.endsWith(QLatin1Char('\n')))
        qWarning("the script ends with a line feed");
    return script.split(QLatin1Char('\n'));
}

QString ScriptTest::helperCalls() const
{
    QFile calls(helper_dir->filePath(QStringLiteral("calls")));
    // The file appears with the helper's first call, so a missing file means no calls and gives an
    // empty string.
    if (!calls.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(calls.readAll());
}

void ScriptTest::wholeScript()
{
    wizard->answers().repository_urls =
        QStringList{QStringLiteral("https://repo.example/one"), QStringLiteral("https://repo.example/two")};
    wizard->answers().signing_key_urls = QStringList{QStringLiteral("https://repo.example/key")};
    // A chosen disk together with erase_disk selects automatic partitioning; the label and boot
    // loader choices then decide what comes ahead of the root partition.
    wizard->answers().auto_disk = "/dev/sda";
    wizard->answers().erase_disk = true;
    wizard->answers().create_disklabel = true;
    wizard->answers().software_type = PackageType::Standard;
    wizard->answers().desktop_type = DesktopType::KDE;
    fill_row(accounts_of(*wizard)->account_widgets[0], QStringLiteral("Ada King Lovelace"), QStringLiteral("ada"),
             QStringLiteral("analytical"));
    accounts_of(*wizard)->account_widgets[0]->setAdmin(true);
    // An empty passphrase still leads to a userpw line, holding the hash of the empty string.
    fill_row(accounts_of(*wizard)->account_widgets[1], QStringLiteral("Bob"), QStringLiteral("bob"), QString());
    wizard->setField(QStringLiteral("rootpw"), QStringLiteral("root secret"));

    // Composed directly and not through compose(), so that a trailing line feed can fail the test.
    const QString script = wizard->composeScript();
    QVERIFY(!script.endsWith(QLatin1Char('\n')));
    QStringList lines = script.split(QLatin1Char('\n'));
    // Hashes differ on every run: each is checked against its passphrase, then masked.
    const QStringList hashed{QStringLiteral("rootpw "), QStringLiteral("userpw ada "), QStringLiteral("userpw bob ")};
    // Paired with `hashed` by index: the two lists must keep the same order and length.
    const QStringList passphrases{QStringLiteral("root secret"), QStringLiteral("analytical"), QString()};
    // Taken by reference, since the hashes are masked in place before the final comparison.
    for (QString& line : lines) {
        for (qsizetype i = 0; i < hashed.size(); ++i) {
            if (!line.startsWith(hashed[i]))
                continue;
            // The prefix ends with its space, so what remains is the bare hash.
            const QString hash = line.mid(hashed[i].size());
            QVERIFY2(sha512_hash.match(hash).hasMatch(), qPrintable(line));
            // The pattern shows only the shape. Hashing again proves that the line belongs to this
            // user's passphrase and wasn't swapped with another.
            QVERIFY2(hash_matches(hash, passphrases[i]), qPrintable(line));
            line = hashed[i] + QStringLiteral("HASH");
        }
    }
    // The partition numbers follow the shared counter: the gpt label leaves it at 1, bios takes 1,
    // esp takes 2 and the root partition gets 3.
    const QStringList expected{
        "network false",
        "hostname tarvel-box",
        "arch x86_64",
        "repository https://repo.example/one",
        "repository https://repo.example/two",
        "signingkey https://repo.example/key",
        "disklabel /dev/sda gpt",
        "partition /dev/sda 1 1M bios",
        "partition /dev/sda 2 256M esp",
        "fs /dev/sda2 vfat",
        "mount /dev/sda2 /boot/efi",
        "partition /dev/sda 3 fill",
        "fs /dev/sda3 ext4",
        "mount /dev/sda3 /",
        "version stable",
        "pkginstall tarvel-base-posix bluez docs firefox-esr",
        "pkginstall x11 kde calligra",
        "svcenable bluetooth",
        "pkginstall tarvel-base netsurf featherpad sddm x11",
        "pkginstall tarvel-kde-theme plasma-desktop",
        "svcenable elogind",
        "svcenable sddm",
        "pkginstall openrc",
        "bootloader /dev/sda",
        "pkginstall dracut vessa-boot",
        "pkginstall dash-binsh",
        "pkginstall s6-linux-init",
        "pkginstall eudev",
        "svcenable udev boot",
        "svcenable udev-trigger boot",
        "pkginstall sysklogd",
        "svcenable sysklogd",
        "pkginstall vessa-kernel vessa-kernel-modules",
        "rootpw HASH",
        "language en_US.UTF-8",
        "rootshell /bin/zsh",
        "keymap de",
        "firmware true",
        "timezone Europe/Berlin",
        "username ada",
        "useralias ada Ada King Lovelace",
        "userpw ada HASH",
        "usergroups ada users,lp,audio,cdrom,cdrw,video,games,usb,kvm,wheel",
        "username bob",
        "useralias bob Bob",
        "userpw bob HASH",
        "usergroups bob users,lp,audio,cdrom,cdrw,video,games",
    };
    // Comparing the complete list catches a missing, extra or misplaced line, which the narrower
    // tests below could overlook.
    QCOMPARE(lines, expected);
}

// Both passphrases start with "TopSecret", so a single search covers the root and the user line.
void ScriptTest::passphrasesAreWrittenOnlyAsTheirHashes()
{
    wizard->setField(QStringLiteral("rootpw"), QStringLiteral("TopSecretRoot"));
    fill_row(accounts_of(*wizard)->account_widgets[0], QStringLiteral("Ada"), QStringLiteral("ada"),
             QStringLiteral("TopSecretAda"));
    const QString first = wizard->composeScript();
    QVERIFY(!first.contains(QStringLiteral("TopSecret")));
    // A fresh salt every time.
    const QString second = wizard->composeScript();
    QVERIFY(first != second);
    const QStringList first_lines = first.split(QLatin1Char('\n'));
    const QStringList second_lines = second.split(QLatin1Char('\n'));
    const auto root_line = [](const QStringList& lines) {
        // value(0) gives an empty string when nothing matches, where indexing would go out of
        // range.
        return lines.filter(QRegularExpression(QStringLiteral("^rootpw "))).value(0);
    };
    // Compared separately, because the scripts would already differ if only the user's hash had
    // changed.
    QVERIFY(root_line(first_lines) != root_line(second_lines));
    // Looks at the salts within one script. "rootpw " is 7 characters and "userpw ada " is 11; the
    // 15 characters after them are "$6$", the salt and its closing "$".
    QVERIFY(root_line(first_lines).mid(7, 15) != first_lines.filter(QStringLiteral("userpw ada")).value(0).mid(11, 15));
}

void ScriptTest::networking_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("dhcp");
    QTest::addColumn<bool>("use_ipv4");
    QTest::addColumn<bool>("use_ipv6");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QStringList>("lines");
    // Switching the network off wins over everything else: filled-in addresses produce no line and
    // no package.
    QTest::newRow("off, static settings left over")
        << false << false << true << true << "10.0.0.1" << QStringList{"network false"};
    // DHCP is checked before the address families, so neither netaddress static nor nameserver
    // lines appear, and only this case installs dhcpcd.
    QTest::newRow("dhcp ignores static settings")
        << true << true << true << true << "10.0.0.1"
        << QStringList{"network true", "pkginstall iproute2 netifrc", "netaddress eth0 dhcp", "pkginstall dhcpcd"};
    QTest::newRow("static IPv4 only") << true << false << true << false << "10.0.0.1"
                                      << QStringList{"network true", "pkginstall iproute2 netifrc",
                                                     "netaddress eth0 static 10.0.0.5 24 10.0.0.1",
                                                     "nameserver 9.9.9.9"};
    // IPv6 is written ahead of IPv4, each address followed directly by its name server. Without a
    // gateway the last word is left out and no placeholder takes its place.
    QTest::newRow("both, IPv6 first, no gateway")
        << true << false << true << true << ""
        << QStringList{
               "network true",           "pkginstall iproute2 netifrc",        "netaddress eth0 static 2001:db8::5 64",
               "nameserver 2620:fe::fe", "netaddress eth0 static 10.0.0.5 24", "nameserver 9.9.9.9"};
    // The base network packages are still installed although no address is configured.
    QTest::newRow("static without any family")
        << true << false << false << false << "" << QStringList{"network true", "pkginstall iproute2 netifrc"};
}

void ScriptTest::networking()
{
    QFETCH(bool, enabled);
    QFETCH(bool, dhcp);
    QFETCH(bool, use_ipv4);
    QFETCH(bool, use_ipv6);
    QFETCH(QString, gateway);
    QFETCH(QStringList, lines);
    wizard->answers().network_enabled = enabled;
    wizard->answers().network_dhcp = dhcp;
    wizard->answers().chosen_auto_iface = "eth0";
    wizard->answers().ipv4 =
        NetworkConfig{use_ipv4, QStringLiteral("10.0.0.5"), QStringLiteral("24"), gateway, QStringLiteral("9.9.9.9")};
    // One column steers both gateways: if the IPv4 gateway of the row is empty, the IPv6 one is
    // empty too.
    wizard->answers().ipv6 =
        NetworkConfig{use_ipv6, QStringLiteral("2001:db8::5"), QStringLiteral("64"),
                      gateway.isEmpty() ? QString() : QStringLiteral("2001:db8::1"), QStringLiteral("2620:fe::fe")};
    const QStringList script = compose();
    // The network lines are whatever precedes the hostname line, so an unexpected extra line there
    // fails the comparison.
    QCOMPARE(script.mid(0, script.indexOf(QStringLiteral("hostname tarvel-box"))), lines);
}

void ScriptTest::disks_data()
{
    QTest::addColumn<Arch>("arch");
    QTest::addColumn<Subarch>("subarch");
    QTest::addColumn<QString>("disk");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<bool>("label");
    QTest::addColumn<bool>("bootloader");
    QTest::addColumn<QStringList>("lines");
    // Matches the disk_lines that disks() sets, and is expected wherever automatic partitioning
    // doesn't apply.
    const QStringList manual{"fs /dev/sdb1 ext4", "mount /dev/sdb1 /"};
    QTest::newRow("aarch64") << Arch::aarch64 << Subarch::NoSubarch << "/dev/sda" << true << true << true
                             << QStringList{
                                    "arch aarch64",      "disklabel /dev/sda gpt",    "partition /dev/sda 1 256M esp",
                                    "fs /dev/sda1 vfat", "mount /dev/sda1 /boot/efi", "partition /dev/sda 2 fill",
                                    "fs /dev/sda2 ext4", "mount /dev/sda2 /"};
    // The apm label moves the counter to 2, so boot becomes partition 2 and root partition 3.
    QTest::newRow("ppc numbers from 2")
        << Arch::ppc << Subarch::NoSubarch << "/dev/sda" << true << true << true
        << QStringList{"arch ppc",          "disklabel /dev/sda apm",     "partition /dev/sda 2 16M boot",
                       "fs /dev/sda2 hfs+", "mount /dev/sda2 /boot/grub", "partition /dev/sda 3 fill",
                       "fs /dev/sda3 ext4", "mount /dev/sda3 /"};
    // Without a new label the counter stays at 1, and without a boot loader no boot partition is
    // made, so root is number 1 even on ppc.
    QTest::newRow("ppc without a new label")
        << Arch::ppc << Subarch::NoSubarch << "/dev/sda" << true << false << false
        << QStringList{"arch ppc", "partition /dev/sda 1 fill", "fs /dev/sda1 ext4", "mount /dev/sda1 /"};
    // An unknown processor writes no arch line but is still partitioned, with an mbr label and a
    // /boot partition. The "p" appears in the paths but not in the partition lines.
    QTest::newRow("unknown processor, nvme")
        << Arch::UnknownCPU << Subarch::NoSubarch << "/dev/nvme0n1" << true << true << true
        << QStringList{"disklabel /dev/nvme0n1 mbr", "partition /dev/nvme0n1 1 256M boot", "fs /dev/nvme0n1p1 ext2",
                       "mount /dev/nvme0n1p1 /boot", "partition /dev/nvme0n1 2 fill",      "fs /dev/nvme0n1p2 ext4",
                       "mount /dev/nvme0n1p2 /"};
    // PowerNV needs no boot partition even with a boot loader, so root takes number 1.
    QTest::newRow("ppc64 PowerNV") << Arch::ppc64 << Subarch::PowerNV << "/dev/sda" << true << true << true
                                   << QStringList{"arch ppc64", "disklabel /dev/sda gpt", "partition /dev/sda 1 fill",
                                                  "fs /dev/sda1 ext4", "mount /dev/sda1 /"};
    // The boot partitions depend on the boot loader choice: without it neither bios nor esp is
    // written, and root is number 1.
    QTest::newRow("x86_64 without boot loader")
        << Arch::x86_64 << Subarch::NoSubarch << "/dev/sda" << true << true << false
        << QStringList{"arch x86_64", "disklabel /dev/sda gpt", "partition /dev/sda 1 fill", "fs /dev/sda1 ext4",
                       "mount /dev/sda1 /"};
    QTest::newRow("erase without a disk takes the manual lines")
        << Arch::x86_64 << Subarch::NoSubarch << "" << true << true << true << QStringList{"arch x86_64"} + manual;
    // A chosen disk alone is not enough; without erase_disk the manual lines are used and the
    // label choice has no effect.
    QTest::newRow("manual partitioning") << Arch::mips << Subarch::NoSubarch << "/dev/sda" << false << true << true
                                         << QStringList{"arch mips"} + manual;
    // A value outside the enum behaves like the unknown processor: the arch line is left out and
    // the rest is written.
    QTest::newRow("other architecture value")
        << Arch(42) << Subarch::NoSubarch << "" << false << false << false << manual;
}

void ScriptTest::disks()
{
    QFETCH(Arch, arch);
    QFETCH(Subarch, subarch);
    QFETCH(QString, disk);
    QFETCH(bool, erase);
    QFETCH(bool, label);
    QFETCH(bool, bootloader);
    QFETCH(QStringList, lines);
    wizard->answers().arch = arch;
    wizard->answers().subarch = subarch;
    wizard->answers().auto_disk = disk.toStdString();
    wizard->answers().erase_disk = erase;
    wizard->answers().create_disklabel = label;
    wizard->answers().install_bootloader = bootloader;
    // Set for every row, so the automatic rows also prove that manual lines are left out.
    wizard->answers().disk_lines =
        QStringList{QStringLiteral("fs /dev/sdb1 ext4"), QStringLiteral("mount /dev/sdb1 /")};
    const QStringList script = compose();
    // Cut at the hostname and not at the arch line, because some rows have no arch line.
    QCOMPARE(between(script, QStringLiteral("hostname "), QStringLiteral("version ")), lines);
    // The boot loader goes to the chosen disk, whatever partitioning was chosen.
    QCOMPARE(script.contains(QStringLiteral("bootloader ") + disk), bootloader);
    // The same choice governs the boot loader line and its packages, so they appear or vanish
    // together.
    QCOMPARE(script.contains(QStringLiteral("pkginstall dracut vessa-boot")), bootloader);
}

// Fills the mount page's list directly, as a substitute for the user's steps on that page. With
// the format flag set, the entry yields an fs line and then a mount line.
void ScriptTest::addMountLine(const QString& partition, const QString& mount_point)
{
    auto* mounts = dynamic_cast<PartitionMountPage*>(wizard->page(int(PageId::PartitionMountpoints)));
    QVERIFY(mounts);
    auto* list = mounts->findChild<QListWidget*>();
    QVERIFY(list);
    // Passing the list as parent inserts the item and hands its ownership to the list.
    auto* item = new QListWidgetItem(list);
    item->setData(PartitionMountPage::PartitionRole, partition);
    item->setData(PartitionMountPage::MountPointRole, mount_point);
    item->setData(PartitionMountPage::FormatRole, true);
    item->setData(PartitionMountPage::FileSystemRole, QStringLiteral("xfs"));
}

void ScriptTest::mountPageLinesFollowTheManualLines()
{
    addMountLine(QStringLiteral("/dev/sdb2"), QStringLiteral("/home"));
    wizard->answers().disk_lines = QStringList{QStringLiteral("mount /dev/sdb1 /")};

    const QStringList manual{"mount /dev/sdb1 /", "fs /dev/sdb2 xfs", "mount /dev/sdb2 /home"};
    QCOMPARE(between(compose(), QStringLiteral("arch "), QStringLiteral("version ")), manual);
    // The second composition would show the mount lines twice if the first had appended them to
    // the stored answers.
    QCOMPARE(between(compose(), QStringLiteral("arch "), QStringLiteral("version ")), manual);
    QCOMPARE(wizard->answers().disk_lines, QStringList{"mount /dev/sdb1 /"});

    // Automatic partitioning writes none of them.
    wizard->answers().auto_disk = "/dev/sda";
    wizard->answers().erase_disk = true;
    // Neither the stored line nor the page's entry may remain, and both name sdb, so one filter
    // finds either.
    QVERIFY(between(compose(), QStringLiteral("arch "), QStringLiteral("version "))
                .filter(QStringLiteral("sdb"))
                .isEmpty());
    QCOMPARE(wizard->answers().disk_lines, QStringList{"mount /dev/sdb1 /"});
}

void ScriptTest::software_data()
{
    QTest::addColumn<PackageType>("type");
    QTest::addColumn<DesktopType>("desktop");
    QTest::addColumn<QStringList>("packages");
    QTest::addColumn<QStringList>("lines");
    const QStringList compact_lxqt{"pkginstall tarvel-base netsurf featherpad sddm x11",
                                   "pkginstall tarvel-lxqt-theme lxqt-desktop", "svcenable elogind", "svcenable sddm"};
    // The types build on one another: Standard is its own three lines followed by those of
    // Compact, and Mobile puts a power management line ahead of Standard.
    const QStringList standard_lxqt =
        QStringList{"pkginstall tarvel-base-posix bluez docs firefox-esr",
                    "pkginstall x11 kde-games kde-graphics kde-multimedia kde-utilities calligra trojita",
                    "svcenable bluetooth"} +
        compact_lxqt;
    QTest::newRow("mobile") << PackageType::Mobile << DesktopType::LXQt << QStringList{}
                            << QStringList{"pkginstall pm-utils pm-quirks powerdevil upower"} + standard_lxqt;
    QTest::newRow("standard") << PackageType::Standard << DesktopType::LXQt << QStringList{} << standard_lxqt;
    QTest::newRow("compact") << PackageType::Compact << DesktopType::LXQt << QStringList{} << compact_lxqt;
    QTest::newRow("compact XFCE") << PackageType::Compact << DesktopType::XFCE << QStringList{}
                                  << QStringList{"pkginstall tarvel-base netsurf featherpad sddm x11",
                                                 "pkginstall xfce-desktop xfce-plugins", "svcenable elogind",
                                                 "svcenable sddm"};
    // The desktop choice is ignored here: MATE leaves no trace, and neither display manager nor
    // services are written.
    QTest::newRow("text only") << PackageType::TextOnly << DesktopType::MATE << QStringList{}
                               << QStringList{"pkginstall tarvel-base links tmux"};
    // An empty selection must not produce a pkginstall line without packages.
    QTest::newRow("custom, nothing selected")
        << PackageType::Custom << DesktopType::KDE << QStringList{} << QStringList{"pkginstall tarvel-base-posix"};
    // For Custom, the two services follow from finding sddm among the selected packages.
    QTest::newRow("custom with sddm") << PackageType::Custom << DesktopType::KDE << QStringList{"vim", "sddm"}
                                      << QStringList{"pkginstall tarvel-base-posix", "pkginstall vim sddm",
                                                     "svcenable elogind", "svcenable sddm"};
    // The search for sddm respects case, so "SDDM" is installed as given but enables no service.
    QTest::newRow("custom, sddm only in other case") << PackageType::Custom << DesktopType::KDE << QStringList{"SDDM"}
                                                     << QStringList{"pkginstall tarvel-base-posix", "pkginstall SDDM"};
    // An unknown type writes nothing, not even the selected packages.
    QTest::newRow("other value") << PackageType(9) << DesktopType::KDE << QStringList{"vim"} << QStringList{};
}

void ScriptTest::software()
{
    QFETCH(PackageType, type);
    QFETCH(DesktopType, desktop);
    QFETCH(QStringList, packages);
    QFETCH(QStringList, lines);
    wizard->answers().software_type = type;
    wizard->answers().desktop_type = desktop;
    wizard->answers().selected_packages = packages;
    // "pkginstall openrc" comes right after the software choices for each type, which makes it a
    // usable end mark.
    QCOMPARE(between(compose(), QStringLiteral("version "), QStringLiteral("pkginstall openrc")), lines);
}

void ScriptTest::systemChoices()
{
    wizard->answers().binsh_provider = BinShProvider::Bash;
    wizard->answers().init_system = InitSystem::SysVInit;
    wizard->answers().use_eudev = false;
    wizard->answers().install_bootloader = false;
    wizard->answers().install_firmware = false;
    // The modules package is derived by appending "-modules", so "vessa-kernel-lts" also brings in
    // "vessa-kernel-lts-modules".
    wizard->answers().kernel_package = "vessa-kernel-lts";
    QStringList script = compose();
    // With the boot loader off, the shell line follows openrc directly. mdevd replaces eudev with
    // one service where eudev has two.
    QCOMPARE(between(script, QStringLiteral("pkginstall openrc"), QStringLiteral("rootpw ")),
             (QStringList{"pkginstall bash-binsh", "pkginstall sysvinit", "pkginstall mdevd", "svcenable mdevd boot",
                          "pkginstall sysklogd", "svcenable sysklogd",
                          "pkginstall vessa-kernel-lts vessa-kernel-lts-modules"}));
    QVERIFY(script.contains(QStringLiteral("firmware false")));

    // Values outside these enums write no line at all and don't fall back to a default.
    wizard->answers().binsh_provider = BinShProvider(5);
    wizard->answers().init_system = InitSystem(5);
    script = compose();
    // The empty result means that mdevd comes directly after openrc, with neither a shell nor an
    // init package between them.
    QCOMPARE(between(script, QStringLiteral("pkginstall openrc"), QStringLiteral("pkginstall mdevd")), QStringList{});
}

void ScriptTest::accountsStopAtTheFirstBlankRow()
{
    AccountPage* accounts = accounts_of(*wizard);
    fill_row(accounts->account_widgets[0], QStringLiteral("Ada"), QStringLiteral("ada"), QStringLiteral("x"));
    // Row 1 stays blank between the two filled rows, so a loop that skipped blank rows would still
    // reach Carol.
    fill_row(accounts->account_widgets[2], QStringLiteral("Carol"), QStringLiteral("carol"), QStringLiteral("y"));
    const QStringList script = compose();
    QCOMPARE(script.filter(QRegularExpression(QStringLiteral("^username "))), QStringList{"username ada"});
    QVERIFY(script.filter(QStringLiteral("carol")).isEmpty());
    // The accounts close the script, and usergroups is the last line of an account.
    QCOMPARE(script.last(), QStringLiteral("usergroups ada users,lp,audio,cdrom,cdrw,video,games"));

    // With the first row blank as well, no account is written and the timezone line becomes the
    // last.
    fill_row(accounts->account_widgets[0], QString(), QString(), QString());
    QCOMPARE(compose().last(), QStringLiteral("timezone Europe/Berlin"));
}

void ScriptTest::aLineBreakInAValueCannotStartALine()
{
    // Line edits take pasted line breaks as they are.
    fill_row(accounts_of(*wizard)->account_widgets[0], QStringLiteral("Ada\nrootpw forged\r\nfirmware false"),
             QStringLiteral("ada"), QString());
    // The same check for a value that reaches the script through a wizard field and not an account
    // row.
    wizard->setField(QStringLiteral("hostname"), QStringLiteral("box\nnetwork true"));
    const QStringList script = compose();
    // Lines are matched at their start: the forged text may occur inside a line, but must never
    // begin one.
    QCOMPARE(script.filter(QRegularExpression(QStringLiteral("^rootpw "))).size(), 1);
    QCOMPARE(script.filter(QRegularExpression(QStringLiteral("^network "))), QStringList{"network false"});
    QVERIFY(!script.contains(QStringLiteral("firmware false")));
    // Each line break character becomes one space, so "\n" leaves one and "\r\n" leaves two, as
    // seen before "firmware".
    QVERIFY(script.contains(QStringLiteral("useralias ada Ada rootpw forged  firmware false")));
    // The hostname is the second line because a disabled network takes up just one.
    QCOMPARE(script.value(1), QStringLiteral("hostname box network true"));
}

void ScriptTest::composingChangesNothing()
{
    addMountLine(QStringLiteral("/dev/sda2"), QStringLiteral("/home"));
    wizard->answers().disk_lines = QStringList{QStringLiteral("mount /dev/sda1 /")};
    wizard->setField(QStringLiteral("rootpw"), QStringLiteral("root secret"));
    fill_row(accounts_of(*wizard)->account_widgets[0], QStringLiteral("Ada"), QStringLiteral("ada"),
             QStringLiteral("analytical"));
    // Only the salts of the hashes differ from one composition to the next.
    const auto masked = [this] { return wizard->composeScript().replace(sha512_hash, QStringLiteral("HASH")); };
    const QString first = masked();
    // The line feeds on both sides make the search match whole lines; a count of one rules out
    // duplicates.
    QCOMPARE(first.count(QStringLiteral("\nmount /dev/sda1 /\n")), 1);
    QCOMPARE(first.count(QStringLiteral("\nmount /dev/sda2 /home\n")), 1);
    QCOMPARE(masked(), first);
    // A third composition, so that a change which shows up only after a repeated call is noticed
    // as well.
    QCOMPARE(masked(), first);
    QCOMPARE(wizard->answers().disk_lines, QStringList{"mount /dev/sda1 /"});
    // The X authority helper belongs to Install, not to composing.
    QCOMPARE(helperCalls(), QString());
}

// What a user can type or paste into a row ends up in a script that the
// executor's validation accepts.
void ScriptTest::theExecutorAcceptsWhatTheRowsTake()
{
    // Follows a pasted name the whole way: from the row into the composed script, through a file,
    // and into the library's own loader and validation.
    UserAccountWidget* row = accounts_of(*wizard)->account_widgets[0];
    QLineEdit* personal_name = row_edit(*row, QStringLiteral("Personal Name"));
    personal_name->insert(QStringLiteral("Line One\r\nthird\tTab"));  // a paste, which proposes the user name
    row_edit(*row, QStringLiteral("Passphrase"))->setText(QStringLiteral("secret"));
    // The proposal takes the first letter of the first word and the remaining words in lower case:
    // l + one + third + tab. The line break and the tab separate words just as a space does.
    QCOMPARE(row->userName(), QStringLiteral("lonethirdtab"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("installfile")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wizard->composeScript().toUtf8());
    // Closing flushes the buffered text, which has to be on disk before the library opens the file
    // by its path.
    file.close();
    // The loader hands over a raw pointer; the unique_ptr owns it and frees it at the end of the
    // test.
    std::unique_ptr<Galdren::Script> script(Galdren::Script::load(file.fileName().toStdString(), {}));
    QVERIFY(script);
    // Emptied so that the failure text below lists just the errors recorded by this validation.
    validation_errors.clear();
    QVERIFY2(script->execute(), qPrintable(validation_errors.join(QLatin1Char('\n'))));
}

QTEST_MAIN(ScriptTest)
#include "wizard_accounts_script_test.moc"
