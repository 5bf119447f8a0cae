// Turning the daemon's scan results into entries of the network list.
#include "wireless_page.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr int flags_role = NetworkSimpleWirelessPage::flags_role;
constexpr int level_role = NetworkSimpleWirelessPage::level_role;

// Each bound belongs to the stronger side: -91 gives none, -90 weak, -80 ok, -67 good and -50
// excellent.
QString signal_icon_name(int level)
{
    if (level < -90)
        return QStringLiteral("network-wireless-signal-none");
    if (level < -80)
        return QStringLiteral("network-wireless-signal-weak");
    if (level < -67)
        return QStringLiteral("network-wireless-signal-ok");
    if (level < -50)
        return QStringLiteral("network-wireless-signal-good");
    return QStringLiteral("network-wireless-signal-excellent");
}

// Each byte takes two digits, so 10 is written 0A.
QString bssid_text(const unsigned char (&bssid)[6])
{
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", bssid[0], bssid[1], bssid[2], bssid[3], bssid[4],
                             bssid[5]);
}

// A network that hides its name shows it as escaped zero bytes only.
bool is_hidden_name(const QString& name) { return QString(name).remove(QStringLiteral("\\x00")).isEmpty(); }

// The entry of one result, or null for a result without a name.
QListWidgetItem* entry_for(const wpactrl_scanres& result, const stralloc& storage)
{
    if (result.ssid_len == 0)
        return nullptr;
    // Results hold offsets and lengths into the shared storage, not pointers or terminated
    // strings.
    QString name = QString::fromUtf8(storage.s + result.ssid_pos, int(result.ssid_len));
    if (is_hidden_name(name))
        return nullptr;
    // The flags are separated by zero bytes; the split gives the list that security_of() walks.
    QStringList flags = QString::fromUtf8(storage.s + result.flags_pos, int(result.flags_len)).split(QChar(0));

    auto* entry = new QListWidgetItem(QIcon::fromTheme(signal_icon_name(result.level)), name);
    entry->setToolTip(NetworkSimpleWirelessPage::tr("Frequency: %1 MHz\nBSSID: %2\nRSSI: %3")
                          .arg(result.frequency)
                          .arg(bssid_text(result.bssid))
                          .arg(result.level));
    entry->setData(flags_role, flags);
    entry->setData(level_role, int(result.level));
    return entry;
}

// Frees the three C buffers on every way out of processScan(). Copying is deleted because two
// copies would free the same memory.
struct ScanReply {
    stralloc reply = STRALLOC_ZERO;
    genalloc results = GENALLOC_ZERO;
    stralloc storage = STRALLOC_ZERO;

    ScanReply() = default;
    ScanReply(const ScanReply&) = delete;
    ScanReply& operator=(const ScanReply&) = delete;
    ~ScanReply()
    {
        stralloc_free(&reply);
        genalloc_free(wpactrl_scanres, &results);
        stralloc_free(&storage);
    }
};

}  // namespace

// Runs inside wpactrl_xchg_event() through scan_results_cb(). The raw reply is parsed into results
// and storage, named results become entries, and these are sorted before they reach the list.
int NetworkSimpleWirelessPage::processScan(wpactrl* connection)
{
    ScanReply scan;
    // Cleared so that the code shown can't be left over from an earlier call.
    errno = 0;
    if (!wpactrl_querysa(connection, "SCAN_RESULTS", &scan.reply, &STAMP)) {
        status_label->setText(errno == EMSGSIZE ? tr("Scan failed: Out of memory")
                                                : tr("Scan failed (Code %1)").arg(errno));
        return 0;
    }
    errno = 0;
    if (wpactrl_scan_parse(scan.reply.s, scan.reply.len, &scan.results, &scan.storage) != 1) {
        status_label->setText(tr("Network listing failed (Code %1)").arg(errno));
        return 0;
    }

    // These entries have no owner until addItem() hands them to the list below.
    std::vector<QListWidgetItem*> entries;
    const wpactrl_scanres* results = genalloc_s(wpactrl_scanres, &scan.results);
    for (size_t i = 0, n = genalloc_len(wpactrl_scanres, &scan.results); i < n; ++i) {
        if (QListWidgetItem* entry = entry_for(results[i], scan.storage))
            entries.push_back(entry);
    }
    // Strongest first: -40 comes before -70, as the greater level is the stronger one. Equal
    // levels have no fixed order.
    std::sort(entries.begin(), entries.end(), [](QListWidgetItem* a, QListWidgetItem* b) {
        return a->data(level_role).toInt() > b->data(level_role).toInt();
    });
    // Appending leaves an unlisted network added during the scan at the top. Access points sharing
    // a name each get an entry, told apart by the BSSID in the tool tip.
    for (QListWidgetItem* entry : entries)
        network_list->addItem(entry);
    return 1;
}
