// The script writer's free functions: partition names, disk labels and boot
// partitions per architecture, desktop package sets and passphrase hashes.
#include "script/desktop_packages.h"
#include "script/partition_layout.h"
#include "script/passphrase_hash.h"

#include <QRegularExpression>
#include <QtTest>

#include <crypt.h>

#include <cstdlib>
#include <cstring>

// Checks the functions that produce single pieces of the installation script, without a wizard or
// any widget. The partition, label and boot tests are table driven: a _data slot fills rows and
// the slot of the same name runs once per row. Label and boot functions share a partition counter
// that they receive by reference and advance, so these tests compare both the lines and the number
// left behind. The hash tests check results with crypt_r instead of fixed strings, since the salt
// is random. Arch and Subarch are declared as meta types so that they can serve as column types.
Q_DECLARE_METATYPE(Arch)
Q_DECLARE_METATYPE(Subarch)

class ScriptPartsTest : public QObject {
    Q_OBJECT

private slots:
    void partitionPath_data();
    void partitionPath();
    void diskLabel_data();
    void diskLabel();
    void bootPartitions_data();
    void bootPartitions();
    void desktopPackages();
    void passphraseHash_data();
    void passphraseHash();
    void tooLongForTheCryptFacilityGivesNull();
    void everyHashHasItsOwnSalt();
};

// The number follows the disk name directly unless that name ends in a digit, where a "p"
// separates the two: "/dev/nvme0n1" and 2 give "/dev/nvme0n1p2", while "/dev/vdb" and 12 give
// "/dev/vdb12".
void ScriptPartsTest::partitionPath_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("path");
    QTest::newRow("letter") << "/dev/sda" << 1 << "/dev/sda1";
    QTest::newRow("nvme") << "/dev/nvme0n1" << 2 << "/dev/nvme0n1p2";
    QTest::newRow("mmc") << "/dev/mmcblk0" << 1 << "/dev/mmcblk0p1";
    QTest::newRow("two digits") << "/dev/vdb" << 12 << "/dev/vdb12";
    // An empty name has no last character to look at; the result is the bare number.
    QTest::newRow("empty disk") << "" << 3 << "3";
}

void ScriptPartsTest::partitionPath()
{
    QFETCH(QString, disk);
    QFETCH(int, number);
    QFETCH(QString, path);
    QCOMPARE(partition_path(disk.toStdString(), number), path);
}

void ScriptPartsTest::diskLabel_data()
{
    QTest::addColumn<Arch>("arch");
    QTest::addColumn<Subarch>("subarch");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("counter");
    QTest::newRow("aarch64") << Arch::aarch64 << Subarch::NoSubarch << "gpt" << 1;
    // PowerMac is combined with x86_64 on purpose: the subarchitecture must not matter here, or
    // the row would get "apm".
    QTest::newRow("x86_64") << Arch::x86_64 << Subarch::PowerMac << "gpt" << 1;
    // An Apple partition map occupies the first entry itself, so the counter moves from 1 to 2 and
    // the next partition becomes number 2.
    QTest::newRow("ppc") << Arch::ppc << Subarch::NoSubarch << "apm" << 2;
    QTest::newRow("ppc64 PowerMac") << Arch::ppc64 << Subarch::PowerMac << "apm" << 2;
    QTest::newRow("ppc64 PowerNV") << Arch::ppc64 << Subarch::PowerNV << "gpt" << 1;
    QTest::newRow("ppc64") << Arch::ppc64 << Subarch::NoSubarch << "mbr" << 1;
    QTest::newRow("ppc64 pSeries") << Arch::ppc64 << Subarch::pSeries << "mbr" << 1;
    // The remaining processors, the unknown one included, fall through to "mbr". The enum value
    // goes into the row name to keep the names distinct.
    for (Arch arch :
         {Arch::armv7, Arch::mips, Arch::mips64, Arch::mipsel, Arch::mips64el, Arch::pmmx, Arch::UnknownCPU})
        QTest::addRow("arch %d", int(arch)) << arch << Subarch::NoSubarch << "mbr" << 1;
}

void ScriptPartsTest::diskLabel()
{
    QFETCH(Arch, arch);
    QFETCH(Subarch, subarch);
    QFETCH(QString, format);
    QFETCH(int, counter);
    // Passed by reference as the next free partition number and read again after the call.
    int number = 1;
    QCOMPARE(disklabel_lines("/dev/sda", arch, subarch, number),
             QStringList{QStringLiteral("disklabel /dev/sda ") + format});
    QCOMPARE(number, counter);
}

void ScriptPartsTest::bootPartitions_data()
{
    QTest::addColumn<Arch>("arch");
    QTest::addColumn<Subarch>("subarch");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("counter");
    // The counter enters at 2 and the disk ends in a digit, to show both.
    QTest::newRow("aarch64") << Arch::aarch64 << Subarch::NoSubarch
                             << QStringList{"partition /dev/nvme0n1 2 256M esp", "fs /dev/nvme0n1p2 vfat",
                                            "mount /dev/nvme0n1p2 /boot/efi"}
                             << 3;
    // Two partitions are made here, so the counter goes from 2 to 4. The bios partition gets
    // neither a file system nor a mount point; only number 3 does.
    QTest::newRow("x86_64") << Arch::x86_64 << Subarch::NoSubarch
                            << QStringList{"partition /dev/nvme0n1 2 1M bios", "partition /dev/nvme0n1 3 256M esp",
                                           "fs /dev/nvme0n1p3 vfat", "mount /dev/nvme0n1p3 /boot/efi"}
                            << 4;
    // With ppc the subarchitecture is ignored: pSeries still gets the hfs+ boot partition and not
    // the prep one that ppc64 would get.
    QTest::newRow("ppc") << Arch::ppc << Subarch::pSeries
                         << QStringList{"partition /dev/nvme0n1 2 16M boot", "fs /dev/nvme0n1p2 hfs+",
                                        "mount /dev/nvme0n1p2 /boot/grub"}
                         << 3;
    QTest::newRow("ppc64 PowerMac") << Arch::ppc64 << Subarch::PowerMac
                                    << QStringList{"partition /dev/nvme0n1 2 16M boot", "fs /dev/nvme0n1p2 hfs+",
                                                   "mount /dev/nvme0n1p2 /boot/grub"}
                                    << 3;
    // No boot partition is written, and the counter must then stay at 2, or the next partition
    // would skip a number.
    QTest::newRow("ppc64 PowerNV") << Arch::ppc64 << Subarch::PowerNV << QStringList{} << 2;
    // The prep partition is left raw, with no fs or mount line, but it still uses up number 2.
    QTest::newRow("ppc64") << Arch::ppc64 << Subarch::NoSubarch << QStringList{"partition /dev/nvme0n1 2 10M prep"}
                           << 3;
    QTest::newRow("ppc64 pSeries") << Arch::ppc64 << Subarch::pSeries
                                   << QStringList{"partition /dev/nvme0n1 2 10M prep"} << 3;
    for (Arch arch :
         {Arch::armv7, Arch::mips, Arch::mips64, Arch::mipsel, Arch::mips64el, Arch::pmmx, Arch::UnknownCPU})
        QTest::addRow("arch %d", int(arch))
            << arch << Subarch::NoSubarch
            << QStringList{"partition /dev/nvme0n1 2 256M boot", "fs /dev/nvme0n1p2 ext2", "mount /dev/nvme0n1p2 /boot"}
            << 3;
}

void ScriptPartsTest::bootPartitions()
{
    QFETCH(Arch, arch);
    QFETCH(Subarch, subarch);
    QFETCH(QStringList, lines);
    QFETCH(int, counter);
    int number = 2;
    QCOMPARE(boot_partition_lines("/dev/nvme0n1", arch, subarch, number), lines);
    QCOMPARE(number, counter);
}

// The strings are compared whole, so the order of the packages counts as well as their names.
void ScriptPartsTest::desktopPackages()
{
    QCOMPARE(desktop_base_packages(DesktopType::KDE), QStringLiteral("tarvel-kde-theme plasma-desktop"));
    QCOMPARE(desktop_app_packages(DesktopType::KDE), QStringLiteral("x11 kde calligra"));
    QCOMPARE(desktop_base_packages(DesktopType::LXQt), QStringLiteral("tarvel-lxqt-theme lxqt-desktop"));
    QCOMPARE(desktop_app_packages(DesktopType::LXQt),
             QStringLiteral("x11 kde-games kde-graphics kde-multimedia kde-utilities calligra trojita"));
    QCOMPARE(desktop_base_packages(DesktopType::MATE), QStringLiteral("tarvel-mate-theme mate-complete"));
    QCOMPARE(desktop_app_packages(DesktopType::MATE), QStringLiteral("x11 abiword vammeric"));
    QCOMPARE(desktop_base_packages(DesktopType::XFCE), QStringLiteral("xfce-desktop xfce-plugins"));
    QCOMPARE(desktop_app_packages(DesktopType::XFCE), QStringLiteral("x11"));
    // Outside the table counts as KDE.
    QCOMPARE(desktop_base_packages(DesktopType(7)), desktop_base_packages(DesktopType::KDE));
    // A value below the range is tried as well as one above it, because a check of the upper bound
    // alone would let -1 through.
    QCOMPARE(desktop_app_packages(DesktopType(-1)), desktop_app_packages(DesktopType::KDE));
}

void ScriptPartsTest::passphraseHash_data()
{
    QTest::addColumn<QByteArray>("passphrase");
    QTest::newRow("ordinary") << QByteArray("correct horse battery staple");
    QTest::newRow("empty") << QByteArray("");
    // Given as raw bytes: the hash is taken over the UTF-8 encoding, multi-byte characters
    // included.
    QTest::newRow("UTF-8") << QByteArray("p\xc3\xa4ssphr\xc3\xa4se \xf0\x9f\x98\x80");
    // Long, but still under the limit that tooLongForTheCryptFacilityGivesNull reaches.
    QTest::newRow("long") << QByteArray(500, 'x');
}

void ScriptPartsTest::passphraseHash()
{
    QFETCH(QByteArray, passphrase);
    // The caller owns the returned string and releases it with std::free.
    char* hash = hash_passphrase(passphrase.constData());
    QVERIFY(hash);
    const QString text = QString::fromLatin1(hash);
    // "$6$" marks SHA-512 crypt. An 11 character salt follows, then "$" and the 86 character
    // digest.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\$6\\$[A-Za-z0-9+/]{11}\\$[./A-Za-z0-9]{86}$")).match(text).hasMatch(),
        hash);
    // Checking the passphrase against its hash gives the hash again.
    crypt_data check{};
    // crypt_r takes the method and the salt from the front of the hash given as its setting. Its
    // result lies inside check and is overwritten by the next call, so it is copied into a
    // QByteArray.
    QCOMPARE(QByteArray(crypt_r(passphrase.constData(), hash, &check)), QByteArray(hash));
    QVERIFY(QByteArray(crypt_r("wrong", hash, &check)) != QByteArray(hash));
    std::free(hash);
}

// A passphrase exactly as long as the constant is already refused, and the refusal arrives as a
// null pointer and not as a truncated hash.
void ScriptPartsTest::tooLongForTheCryptFacilityGivesNull()
{
    QCOMPARE(hash_passphrase(QByteArray(CRYPT_MAX_PASSPHRASE_SIZE, 'x').constData()), nullptr);
}

void ScriptPartsTest::everyHashHasItsOwnSalt()
{
    char* first = hash_passphrase("same passphrase");
    char* second = hash_passphrase("same passphrase");
    QVERIFY(first && second);
    // The first 15 characters are "$6$", 11 of salt and the closing "$" (3 + 11 + 1), so the
    // comparison looks at the salt alone and not at the digest.
    QVERIFY(std::strncmp(first, second, 15) != 0);
    std::free(first);
    std::free(second);
}

QTEST_MAIN(ScriptPartsTest)
#include "wizard_accounts_script_parts_test.moc"
