/*
 * Gives the wireless tests a dark blue theme called "wireless-test" by passing
 * install_test_icon_theme() the eight icon names that the theme must hold.
 */
#include "wireless_test_support.h"

#include "icon_theme.h"

namespace wireless_test {

void install_icon_theme()
{
    install_test_icon_theme(QStringLiteral("wireless-test"), Qt::darkBlue,
                            {"network-wireless-signal-none", "network-wireless-signal-weak",
                             "network-wireless-signal-ok", "network-wireless-signal-good",
                             "network-wireless-signal-excellent", "list-add", "visibility", "hint"});
}

}  // namespace wireless_test
