// The dialog that adds an unlisted wireless network.
#include "pages/wireless/custom_wifi_dialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// Each test makes its own dialog and works on its widgets directly. Only onlyConfirmAccepts() runs
// the dialog modally.
class WirelessDialogTest : public QObject {
    Q_OBJECT

private slots:
    void textsAndStartState();
    void confirmNeedsNameAndSecurity();
    void securityFlagsByChoice_data();
    void securityFlagsByChoice();
    void onlyConfirmAccepts();
};

void WirelessDialogTest::textsAndStartState()
{
    CustomWiFiDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Wireless Network"));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowTitleHint);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(dialog.confirm_button->text(), QStringLiteral("Confirm"));
    QCOMPARE(dialog.none_radio->text(), QStringLiteral("None"));
    QCOMPARE(dialog.wep_radio->text(), QStringLiteral("WEP"));
    QCOMPARE(dialog.wpa_radio->text(), QStringLiteral("WPA/WPA2 Personal"));
    // These ids are what securityFlagsByChoice() uses to pick a button.
    QCOMPARE(dialog.security_group->id(dialog.none_radio), 0);
    QCOMPARE(dialog.security_group->id(dialog.wep_radio), 1);
    QCOMPARE(dialog.security_group->id(dialog.wpa_radio), 2);
    // QButtonGroup reports -1 while nothing is checked, so no security type is chosen for the
    // user.
    QCOMPARE(dialog.security_group->checkedId(), -1);
    QCOMPARE(dialog.name_edit->whatsThis(), QStringLiteral("The SSID of the network."));
    QVERIFY(!dialog.confirm_button->isEnabled());

    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("Network Name:")));
    QVERIFY(labels.contains(QStringLiteral("Security Type:")));
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text();
    // The order counts: onlyConfirmAccepts() takes the last push button to be Cancel.
    QCOMPARE(buttons, QStringList({"Confirm", "Cancel"}));
}

void WirelessDialogTest::confirmNeedsNameAndSecurity()
{
    CustomWiFiDialog dialog;
    QTest::keyClicks(dialog.name_edit, "Hidden");
    QVERIFY(!dialog.confirm_button->isEnabled());
    dialog.wep_radio->click();
    QVERIFY(dialog.confirm_button->isEnabled());
    // WEP stays checked, so the empty name alone must disable the button again.
    dialog.name_edit->clear();
    QVERIFY(!dialog.confirm_button->isEnabled());

    // The same rule in the other order, with the name set by code instead of typed.
    CustomWiFiDialog typeFirst;
    typeFirst.none_radio->click();
    QVERIFY(!typeFirst.confirm_button->isEnabled());
    typeFirst.setNetworkName(QStringLiteral(" spaced name "));
    QVERIFY(typeFirst.confirm_button->isEnabled());
    // Leading and trailing spaces are kept, since they can be part of a network's name.
    QCOMPARE(typeFirst.networkName(), QStringLiteral(" spaced name "));
}

void WirelessDialogTest::securityFlagsByChoice_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("flags");
    // No security means an empty list, not a flag that says "none".
    QTest::newRow("none") << 0 << QStringList();
    QTest::newRow("wep") << 1 << QStringList{"WEP"};
    QTest::newRow("wpa") << 2 << QStringList{"WPA-PSK"};
}

void WirelessDialogTest::securityFlagsByChoice()
{
    QFETCH(int, id);
    QFETCH(QStringList, flags);
    CustomWiFiDialog dialog;
    dialog.security_group->button(id)->click();
    QCOMPARE(dialog.securityFlags(), flags);
}

void WirelessDialogTest::onlyConfirmAccepts()
{
    for (const char* way : {"confirm", "cancel", "close"}) {
        CustomWiFiDialog dialog;
        // Name and security are filled in so that Confirm is enabled. Clicking a disabled button
        // does nothing, and exec() would then never return.
        dialog.setNetworkName(QStringLiteral("Net"));
        dialog.wpa_radio->click();
        // exec() blocks until the dialog ends, so the action is queued beforehand and fires once
        // the dialog's own event loop runs.
        QTimer::singleShot(0, &dialog, [&dialog, way] {
            if (qstrcmp(way, "confirm") == 0)
                dialog.confirm_button->click();
            else if (qstrcmp(way, "cancel") == 0)
                dialog.findChildren<QPushButton*>().last()->click();
            else
                dialog.close();
        });
        int result = dialog.exec();
        // Closing the window must count as Rejected, just like Cancel.
        QCOMPARE(result, qstrcmp(way, "confirm") == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
}

QTEST_MAIN(WirelessDialogTest)
#include "wizard_wireless_dialog_test.moc"
