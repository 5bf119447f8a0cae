// Page 10: scans with the wireless daemon of the chosen interface, lets the
// user pick a network and associates with it before the DHCP page.
#pragma once

#include "galdren_wizard/answer_page.h"

#include <wpactrl/wpactrl.h>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressDialog;
class QPushButton;
class QSocketNotifier;

class NetworkSimpleWirelessPage : public AnswerPage {
    Q_OBJECT

public:
    explicit NetworkSimpleWirelessPage(QWidget* parent = nullptr);
    ~NetworkSimpleWirelessPage() override;

    // Roles of a network entry beyond its name, icon and tool tip.
    static constexpr int flags_role = Qt::UserRole;
    static constexpr int level_role = Qt::UserRole + 1;

    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;
    int nextId() const override;

    void startScan();
    void endScan(const QString& text);
    void scanEvent();
    void startAssociation();
    void associationEvent();
    // Lists the daemon's scan results: 1 on success, 0 with the status set.
    int processScan(wpactrl* connection);
    void networkChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void addUnlistedNetwork();

    QLabel* status_label;
    QLabel* hint_label;
    QPushButton* unlisted_button;
    QListWidget* network_list;
    QLineEdit* passphrase_edit;
    wpactrl control = WPACTRL_ZERO;
    wpactrl_xchg scan_exchange{};
    wpactrl_xchgitem scan_item;
    QPushButton* rescan_button;
    QSocketNotifier* scan_notifier = nullptr;
    QSocketNotifier* assoc_notifier = nullptr;
    QProgressDialog* progress_dialog = nullptr;
    bool associated = false;

private:
    static int scan_results_cb(wpactrl* connection, char const* event, size_t length, void* page, tain* stamp);
    void buildLayout();
    // Disables `notifier`, hands it to deferred deletion and forgets it.
    static void releaseNotifier(QSocketNotifier*& notifier);
    // Ends an association still waiting on the connection about to close.
    void abandonAssociation();
    void finishScan(const QString& message);
    void finishAssociation(const QString& message);
    void showPassphraseField(bool enabled, const QString& placeholder, const QString& hint);
};
