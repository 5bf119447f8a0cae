// The kinds of answer the installation wizard collects.
#pragma once

#include <QString>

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
