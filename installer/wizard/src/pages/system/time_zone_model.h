// Every time zone the system knows, ordered by standard offset, then label.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct TimeZoneEntry {
    QByteArray zone_id;
    QString label;
    std::int32_t std_offset = 0;  // seconds east of UTC, standard time
};

class TimeZoneModel : public QAbstractListModel {
public:
    explicit TimeZoneModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TimeZoneEntry> zones;
};

// The row of one zone id; exposed for the sort order's tests.
TimeZoneEntry make_time_zone_entry(const QByteArray& zone_id);
// True for the fixed-offset ids ("UTC+01:00") that the list leaves out.
bool is_fixed_offset_zone_id(const QByteArray& zone_id);
// Ascending by standard offset, then by label (UTF-16 code units).
bool time_zone_entry_precedes(const TimeZoneEntry& a, const TimeZoneEntry& b);
