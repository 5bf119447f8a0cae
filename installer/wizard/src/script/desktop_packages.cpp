/*
 * Maps a desktop to two fixed package lists through one lookup, from which each of the two public
 * functions picks its own list.
 */
#include "desktop_packages.h"

namespace {

struct DesktopPackages {
    const char* base;
    const char* apps;
};

const DesktopPackages& packages_of(DesktopType desktop)
{
    // Static, so that the reference returned outlives the call.
    static constexpr DesktopPackages kde{"tarvel-kde-theme plasma-desktop", "x11 kde calligra"};
    static constexpr DesktopPackages lxqt{"tarvel-lxqt-theme lxqt-desktop",
                                          "x11 kde-games kde-graphics kde-multimedia kde-utilities calligra trojita"};
    static constexpr DesktopPackages mate{"tarvel-mate-theme mate-complete", "x11 abiword vammeric"};
    static constexpr DesktopPackages xfce{"xfce-desktop xfce-plugins", "x11"};
    switch (desktop) {
    case DesktopType::LXQt:
        return lxqt;
    case DesktopType::MATE:
        return mate;
    case DesktopType::XFCE:
        return xfce;
    // KDE has no case of its own and lands here with any value not listed above.
    default:
        return kde;
    }
}

}  // namespace

QString desktop_base_packages(DesktopType desktop) { return QLatin1String(packages_of(desktop).base); }

QString desktop_app_packages(DesktopType desktop) { return QLatin1String(packages_of(desktop).apps); }
