// The installation script: one line a setting, in the order the installer
// carries them out.
#include "chosen_answers.h"
#include "desktop_packages.h"
#include "pages/accounts/account_page.h"
#include "pages/accounts/user_account_widget.h"
#include "pages/disks/partition_mount_page.h"
#include "partition_layout.h"
#include "passphrase_hash.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QRegularExpression>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

QString text(const std::string& bytes) { return QString::fromStdString(bytes); }

// The hash of a passphrase, empty when hashing failed; the clear text copy
// made for hashing is wiped.
QString passphrase_hash_text(const QString& passphrase)
{
    QByteArray utf8 = passphrase.toUtf8();
    char* hash = hash_passphrase(utf8.constData());
    // explicit_bzero() is not optimised away as a memset() of a buffer no longer read may be. It
    // comes before the check so that a failed hash is covered too.
    explicit_bzero(utf8.data(), std::size_t(utf8.size()));
    if (!hash)
        return QString();
    const QString result = QString::fromLatin1(hash);
    // The hash buffer is this function's to release with free(), once its text has been copied to
    // result.
    explicit_bzero(hash, std::strlen(hash));
    std::free(hash);
    return result;
}

// Adds nothing for a family that is not in use. Otherwise it gives two lines, such as "netaddress
// eth0 static ADDRESS MASK GATEWAY" and "nameserver DNS"; without a gateway the first ends at the
// mask.
void append_static_address(QStringList& lines, const std::string& iface, const NetworkConfig& config)
{
    if (!config.use)
        return;
    QString line = QStringLiteral("netaddress ") + text(iface) + QStringLiteral(" static ") + config.address +
                   QLatin1Char(' ') + config.mask;
    if (!config.gateway.isEmpty())
        line += QLatin1Char(' ') + config.gateway;
    lines << line << QStringLiteral("nameserver ") + config.dns;
}

// Takes one of three forms: no network, DHCP, or static addresses. In the static form both
// families may add their lines, IPv6 first.
void append_network(QStringList& lines, const WizardAnswers& answers)
{
    if (!answers.network_enabled) {
        lines << QStringLiteral("network false");
        return;
    }
    lines << QStringLiteral("network true") << QStringLiteral("pkginstall iproute2 netifrc");
    if (answers.network_dhcp) {
        lines << QStringLiteral("netaddress ") + text(answers.chosen_auto_iface) + QStringLiteral(" dhcp")
              << QStringLiteral("pkginstall dhcpcd");
        return;
    }
    append_static_address(lines, answers.chosen_auto_iface, answers.ipv6);
    append_static_address(lines, answers.chosen_auto_iface, answers.ipv4);
}

const char* arch_code(Arch arch)
{
    // Indexed by the value of Arch, so the order here must match the enumeration.
    static constexpr const char* codes[] = {"aarch64",  "armv7", "mips", "mips64", "mipsel",
                                            "mips64el", "pmmx",  "ppc",  "ppc64",  "x86_64"};
    const int index = int(arch);
    // Ten codes allow 0 to 9; an index of 10 gives null, and script_text() then writes no arch
    // line.
    if (index < 0 || index >= int(std::size(codes)))
        return nullptr;
    return codes[index];
}

void append_automatic_partitions(QStringList& lines, const WizardAnswers& answers)
{
    // The partition number, handed to both steps below. When neither runs, root is partition 1.
    int counter = 1;
    if (answers.create_disklabel)
        lines << disklabel_lines(answers.auto_disk, answers.arch, answers.subarch, counter);
    if (answers.install_bootloader)
        lines << boot_partition_lines(answers.auto_disk, answers.arch, answers.subarch, counter);
    const QString root = partition_path(answers.auto_disk, counter);
    // Both values go into one arg() call, so a percent sign in the first is not taken for a
    // marker. Root comes last because "fill" takes the space that is left.
    lines << QStringLiteral("partition %1 %2 fill").arg(text(answers.auto_disk), QString::number(counter))
          << QStringLiteral("fs %1 ext4").arg(root) << QStringLiteral("mount %1 /").arg(root);
}

// Automatic partitioning needs both a named disk and the choice to erase it; with either missing,
// the lines recorded in the answers are used, followed by the mount points.
void append_disks(QStringList& lines, const WizardAnswers& answers, const GaldrenWizard& wizard)
{
    if (!answers.auto_disk.empty() && answers.erase_disk) {
        append_automatic_partitions(lines, answers);
        return;
    }
    lines << answers.disk_lines;
    // The cast gives null for a missing page or one of another type, and no mount lines are added.
    if (const auto* mounts = dynamic_cast<const PartitionMountPage*>(wizard.page(int(PageId::PartitionMountpoints))))
        lines << mounts->mountLines();
}

void append_compact_software(QStringList& lines, DesktopType desktop)
{
    lines << QStringLiteral("pkginstall tarvel-base netsurf featherpad sddm x11")
          << QStringLiteral("pkginstall ") + desktop_base_packages(desktop) << QStringLiteral("svcenable elogind")
          << QStringLiteral("svcenable sddm");
}

void append_standard_software(QStringList& lines, DesktopType desktop)
{
    lines << QStringLiteral("pkginstall tarvel-base-posix bluez docs firefox-esr")
          << QStringLiteral("pkginstall ") + desktop_app_packages(desktop) << QStringLiteral("svcenable bluetooth");
    append_compact_software(lines, desktop);
}

void append_software(QStringList& lines, const WizardAnswers& answers)
{
    // Mobile adds its own line on top of Standard, which adds its own on top of Compact. TextOnly
    // and Custom stand alone.
    switch (answers.software_type) {
    case PackageType::Mobile:
        lines << QStringLiteral("pkginstall pm-utils pm-quirks powerdevil upower");
        append_standard_software(lines, answers.desktop_type);
        return;
    case PackageType::Standard:
        append_standard_software(lines, answers.desktop_type);
        return;
    case PackageType::Compact:
        append_compact_software(lines, answers.desktop_type);
        return;
    case PackageType::TextOnly:
        lines << QStringLiteral("pkginstall tarvel-base links tmux");
        return;
    case PackageType::Custom:
        lines << QStringLiteral("pkginstall tarvel-base-posix");
        // An empty choice would leave a pkginstall line without a package.
        if (!answers.selected_packages.isEmpty())
            lines << QStringLiteral("pkginstall ") + answers.selected_packages.join(QLatin1Char(' '));
        // Here the login screen is optional, unlike in the compact set, so its services follow the
        // choice of the package.
        if (answers.selected_packages.contains(QStringLiteral("sddm")))
            lines << QStringLiteral("svcenable elogind") << QStringLiteral("svcenable sddm");
        return;
    }
}

void append_system_packages(QStringList& lines, const WizardAnswers& answers)
{
    // A provider other than these two adds no line, and the same holds for the init system below.
    if (answers.binsh_provider == BinShProvider::Dash)
        lines << QStringLiteral("pkginstall dash-binsh");
    else if (answers.binsh_provider == BinShProvider::Bash)
        lines << QStringLiteral("pkginstall bash-binsh");

    if (answers.init_system == InitSystem::S6LinuxInit)
        lines << QStringLiteral("pkginstall s6-linux-init");
    else if (answers.init_system == InitSystem::SysVInit)
        lines << QStringLiteral("pkginstall sysvinit");

    if (answers.use_eudev)
        lines << QStringLiteral("pkginstall eudev") << QStringLiteral("svcenable udev boot")
              << QStringLiteral("svcenable udev-trigger boot");
    else
        lines << QStringLiteral("pkginstall mdevd") << QStringLiteral("svcenable mdevd boot");

    lines << QStringLiteral("pkginstall sysklogd") << QStringLiteral("svcenable sysklogd");
    const QString kernel = text(answers.kernel_package);
    // A kernel named linux gives "pkginstall linux linux-modules".
    lines << QStringLiteral("pkginstall ") + kernel + QLatin1Char(' ') + kernel + QStringLiteral("-modules");
}

void append_account(QStringList& lines, const UserAccountWidget& account)
{
    const QString user = account.userName();
    const QString hash = passphrase_hash_text(account.passphrase());
    // An administrator gets the same groups plus usb, kvm and wheel.
    const QString groups = account.isAdmin() ? QStringLiteral("users,lp,audio,cdrom,cdrw,video,games,usb,kvm,wheel")
                                             : QStringLiteral("users,lp,audio,cdrom,cdrw,video,games");
    // The username line comes first, and the lines after it repeat the name to say whose alias,
    // hash and groups they set.
    lines << QStringLiteral("username ") + user
          << QStringLiteral("useralias ") + user + QLatin1Char(' ') + account.personalName()
          << QStringLiteral("userpw ") + user + QLatin1Char(' ') + hash
          << QStringLiteral("usergroups ") + user + QLatin1Char(' ') + groups;
    if (!account.avatar().isEmpty())
        lines << QStringLiteral("usericon ") + user + QLatin1Char(' ') + account.avatar();
}

void append_accounts(QStringList& lines, const GaldrenWizard& wizard)
{
    const auto* accounts = dynamic_cast<const AccountPage*>(wizard.page(int(PageId::Accounts)));
    if (!accounts)
        return;
    for (const UserAccountWidget* account : accounts->account_widgets) {
        // The first empty name ends the list, so an account filled in after a blank one is not
        // written.
        if (account->userName().isEmpty())
            return;
        append_account(lines, *account);
    }
}

// Every entry is one line of the script: a line break typed or pasted into a
// value (a personal name, say) would start a line of its own, so it becomes a
// space.
void keep_values_on_their_lines(QStringList& lines)
{
    // Static, so the pattern is built once. Besides newline and carriage return it holds the
    // Unicode line and paragraph separators. Each character is replaced on its own: a carriage
    // return and newline pair becomes two spaces.
    static const QRegularExpression line_break(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]"));
    for (QString& line : lines)
        line.replace(line_break, QStringLiteral(" "));
}

// The script from the answers, the registered fields and the pages of the
// mount points, the time zone and the accounts.
QString script_text(const WizardAnswers& answers, const GaldrenWizard& wizard)
{
    QStringList lines;
    append_network(lines, answers);

    lines << QStringLiteral("hostname ") + wizard.field(QStringLiteral("hostname")).toString();

    if (const char* code = arch_code(answers.arch))
        lines << QStringLiteral("arch ") + QLatin1String(code);
    for (const QString& url : answers.repository_urls)
        lines << QStringLiteral("repository %1").arg(url);
    for (const QString& url : answers.signing_key_urls)
        lines << QStringLiteral("signingkey %1").arg(url);

    append_disks(lines, answers, wizard);
    lines << QStringLiteral("version ") + text(answers.version);
    append_software(lines, answers);
    lines << QStringLiteral("pkginstall openrc");
    // The same answer adds the boot partition when the disk is partitioned automatically.
    if (answers.install_bootloader)
        lines << QStringLiteral("bootloader ") + text(answers.auto_disk)
              << QStringLiteral("pkginstall dracut vessa-boot");
    append_system_packages(lines, answers);

    // The hash enters the script, not the passphrase itself.
    lines << QStringLiteral("rootpw ") + passphrase_hash_text(wizard.field(QStringLiteral("rootpw")).toString());
    lines << QStringLiteral("language en_US.UTF-8") << QStringLiteral("rootshell /bin/zsh");
    lines << QStringLiteral("keymap ") + text(chosen_keymap_code(wizard));
    lines << (answers.install_firmware ? QStringLiteral("firmware true") : QStringLiteral("firmware false"));
    lines << QStringLiteral("timezone ") + chosen_time_zone(wizard);
    append_accounts(lines, wizard);
    // Must come after the last entry and before the join: afterwards a break inside a value could
    // not be told from the one between two entries.
    keep_values_on_their_lines(lines);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Composed anew on each call from the current answers and pages, so a changed answer shows in the
// next call; passphrases are hashed again each time.
QString GaldrenWizard::composeScript() const { return script_text(answers(), *this); }
