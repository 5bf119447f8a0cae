// The installation wizard's answers: the record the pages fill in and the
// script writer reads, and the kinds of answer in it.
#pragma once

#include "galdren_wizard/network_interface.h"

#include <plattor/plattor.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QProcess;

enum class Arch : int {
    aarch64 = 0,
    armv7 = 1,
    mips = 2,
    mips64 = 3,
    mipsel = 4,
    mips64el = 5,
    pmmx = 6,
    ppc = 7,
    ppc64 = 8,
    x86_64 = 9,
    UnknownCPU = 10,
};

enum class Subarch : int {
    NoSubarch = 0,
    PowerMac = 1,
    pSeries = 2,
    PowerNV = 3,
};

// One protocol's static configuration; `mask` is the prefix length as text.
struct NetworkConfig {
    bool use = false;
    QString address;
    QString mask;
    QString gateway;  // may be empty
    QString dns;
};

enum class PackageType : int {
    Standard = 0,
    Mobile = 1,
    Compact = 2,
    TextOnly = 3,
    Custom = 4,
};

enum class DesktopType : int {
    KDE = 0,
    LXQt = 1,
    MATE = 2,
    XFCE = 3,
};

enum class BinShProvider : int {
    Dash = 0,
    Bash = 1,
};

enum class InitSystem : int {
    S6LinuxInit = 0,
    SysVInit = 1,
};

// The architecture of the processor this program was built for.
Arch build_arch();

// Every answer that is not a registered wizard field. The wizard owns one
// record and hands it to its pages; which page sets which member is said
// with the page.
struct WizardAnswers {
    // The distribution's package mirror, which the connectivity check asks.
    std::string mirror_domain = "mirror.tarvellinux.org";
    std::string version = "stable";
    QStringList repository_urls;
    QStringList signing_key_urls;
    Arch arch = Arch::UnknownCPU;
    Subarch subarch = Subarch::NoSubarch;
    std::vector<Galdren::Plattor::Disk> disks;
    // The tools started from the intro page; Install waits while one runs.
    QList<QProcess*> launched_tools;
    bool erase_disk = false;
    bool create_disklabel = false;
    std::string auto_disk;
    QStringList disk_lines;
    bool install_firmware = true;
    InterfaceMap interfaces;
    std::string chosen_auto_iface;
    bool network_enabled = false;
    bool network_dhcp = false;
    NetworkConfig ipv4;
    NetworkConfig ipv6;
    bool install_bootloader = true;
    bool use_eudev = true;
    BinShProvider binsh_provider = BinShProvider::Dash;
    InitSystem init_system = InitSystem::S6LinuxInit;
    PackageType software_type = PackageType::Standard;
    DesktopType desktop_type = DesktopType::KDE;
    QStringList selected_packages;
    std::string kernel_package = "vessa-kernel";
};
