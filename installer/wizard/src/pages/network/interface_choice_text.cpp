/*
 * Chooses the icon and the translated label for a network interface from its type alone, with the
 * name only inserted into the label.
 */
#include "interface_choice_text.h"

#include <QCoreApplication>

QIcon interface_choice_icon(InterfaceType type)
{
    switch (type) {
    case InterfaceType::Ethernet:
        return QIcon::fromTheme(QStringLiteral("network-wired"));
    case InterfaceType::Wireless:
        return QIcon::fromTheme(QStringLiteral("network-wireless"));
    // These kinds share the generic card icon below. With no default label, a compiler can warn
    // when a new type is not handled.
    case InterfaceType::Bonded:
    case InterfaceType::Unknown:
        break;
    }
    return QIcon::fromTheme(QStringLiteral("network-card"));
}

QString interface_choice_text(const std::string& name, InterfaceType type)
{
    const QString shown = QString::fromStdString(name);
    switch (type) {
    case InterfaceType::Ethernet:
        // The context is spelled out because a free function has no tr() of its own.
        return QCoreApplication::translate("NetworkInterface", "Ethernet (%1)").arg(shown, 0, QLatin1Char(' '));
    case InterfaceType::Wireless:
        return QCoreApplication::translate("NetworkInterface", "Wi-Fi (%1)").arg(shown, 0, QLatin1Char(' '));
    case InterfaceType::Bonded:
        return QCoreApplication::translate("NetworkInterface", "Bond (%1)").arg(shown, 0, QLatin1Char(' '));
    case InterfaceType::Unknown:
        break;
    }
    return shown;
}
