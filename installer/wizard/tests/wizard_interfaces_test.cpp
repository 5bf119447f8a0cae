// The network interface probe: classification, entering into the map, MAC reading.
#include "galdren_wizard/network_interface.h"
#include "hardware_address.h"
#include "interface_table.h"

#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<InterfaceType>)

class InterfacesTest : public QObject {
    Q_OBJECT

private slots:
    void classification_data();
    void classification();
    void enteringDevices();
    void devicesWithoutTypeOrName();
    void hardwareAddress();
    void hostProbeSkipsLoopback();
};

namespace {

constexpr char pci_path[] = "/sys/devices/pci0000:00/0000:00:19.0/net/eth0";
constexpr char virtual_path[] = "/sys/devices/virtual/net/x0";

QString fixedAddress(const std::string& name) { return QString::fromStdString("mac-of-" + name); }

}  // namespace

void InterfacesTest::classification_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<std::optional<InterfaceType>>("expected");
    const std::optional<InterfaceType> skipped;
    QTest::newRow("physical Ethernet") << QByteArray("1") << QByteArray(pci_path)
                                       << std::optional(InterfaceType::Ethernet);
    QTest::newRow("any type with a 1 (801)")
        << QByteArray("801") << QByteArray(pci_path) << std::optional(InterfaceType::Ethernet);
    QTest::newRow("no digit 1 (32)") << QByteArray("32") << QByteArray(pci_path)
                                     << std::optional(InterfaceType::Unknown);
    QTest::newRow("no digit 1 (280)") << QByteArray("280") << QByteArray(pci_path)
                                      << std::optional(InterfaceType::Unknown);
    QTest::newRow("wireless devtype") << QByteArray("wlan") << QByteArray(pci_path)
                                      << std::optional(InterfaceType::Wireless);
    QTest::newRow("virtual wireless") << QByteArray("wlan") << QByteArray(virtual_path)
                                      << std::optional(InterfaceType::Wireless);
    QTest::newRow("virtual bond") << QByteArray("bond") << QByteArray("/sys/devices/virtual/net/bond0")
                                  << std::optional(InterfaceType::Bonded);
    QTest::newRow("loopback (772)") << QByteArray("772") << QByteArray("/sys/devices/virtual/net/lo") << skipped;
    QTest::newRow("virtual Ethernet") << QByteArray("1") << QByteArray(virtual_path) << skipped;
    QTest::newRow("wireless before bond")
        << QByteArray("wlanbond") << QByteArray(pci_path) << std::optional(InterfaceType::Wireless);
}

void InterfacesTest::classification()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, path);
    QFETCH(std::optional<InterfaceType>, expected);
    QCOMPARE(classify_interface(type.toStdString(), path.toStdString()), expected);
}

void InterfacesTest::enteringDevices()
{
    InterfaceMap interfaces;
    const NetDeviceFacts devices[] = {
        {"/sys/devices/pci0000:00/0000:00:1c.0/net/wlp2s0", "wlan", "wlp2s0"},
        {pci_path, "1", "eth0"},
        {"/sys/devices/virtual/net/lo", "772", "lo"},
        {"/sys/devices/virtual/net/bond0", "bond", "bond0"},
        {"/sys/devices/pci0000:00/0000:00:1d.0/net/eth0", "wlan", "eth0"},  // same name again: the first stays
        {"/sys/devices/pci0000:00/0000:00:1e.0/net/ib0", "32", "ib0"},
    };
    for (const NetDeviceFacts& device : devices)
        enter_interface(interfaces, device, fixedAddress);

    QStringList names;
    for (const auto& [name, interface] : interfaces)
        names << QString::fromStdString(name);
    QCOMPARE(names, QStringList({"bond0", "eth0", "ib0", "wlp2s0"}));
    QCOMPARE(interfaces.at("eth0").type, InterfaceType::Ethernet);
    QCOMPARE(interfaces.at("eth0").mac, QStringLiteral("mac-of-eth0"));
    QCOMPARE(interfaces.at("wlp2s0").type, InterfaceType::Wireless);
    QCOMPARE(interfaces.at("bond0").type, InterfaceType::Bonded);
    QCOMPARE(interfaces.at("ib0").type, InterfaceType::Unknown);

    enter_interface(interfaces, {"/sys/devices/pci0000:00/0000:00:1f.0/net/eth9", "1", "eth9"},
                    [](const std::string&) { return QString(); });
    QCOMPARE(interfaces.at("eth9").mac, QString());
}

void InterfacesTest::devicesWithoutTypeOrName()
{
    InterfaceMap interfaces;
    QTest::ignoreMessage(QtDebugMsg, "/sys/devices/pci0000:00/net/a skipped; no device type.");
    enter_interface(interfaces, {"/sys/devices/pci0000:00/net/a", std::nullopt, "a"}, fixedAddress);
    QTest::ignoreMessage(QtDebugMsg, "/sys/devices/pci0000:00/net/b has no interface name.");
    enter_interface(interfaces, {"/sys/devices/pci0000:00/net/b", "1", std::nullopt}, fixedAddress);
    QVERIFY(interfaces.empty());
}

void InterfacesTest::hardwareAddress()
{
    QCOMPARE(read_hardware_address("lo"), QStringLiteral("00:00:00:00:00:00"));
    QCOMPARE(read_hardware_address("no-such-if0"), QString());
    QCOMPARE(read_hardware_address(std::string(40, 'x')), QString());
    QCOMPARE(read_hardware_address(""), QString());

    const unsigned char bytes[] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0xff};
    QCOMPARE(format_hardware_address(bytes), QStringLiteral("00:1A:2B:3C:4D:5E"));
    const unsigned char high[] = {0xff, 0xfe, 0x0a, 0xb0, 0x09, 0x90};
    QCOMPARE(format_hardware_address(high), QStringLiteral("FF:FE:0A:B0:09:90"));
}

void InterfacesTest::hostProbeSkipsLoopback()
{
    const InterfaceMap interfaces = probe_interfaces();
    QVERIFY(interfaces.count("lo") == 0);
    for (const auto& [name, interface] : interfaces)
        QVERIFY(interface.mac.isEmpty() || interface.mac.size() == 17);
}

QTEST_MAIN(InterfacesTest)
#include "wizard_interfaces_test.moc"
