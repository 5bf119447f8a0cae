/*
 * Builds a flat, sorted list of time zones once, in the constructor, and serves it read-only to
 * views. Labels and offsets are computed up front, so data only looks up a row.
 */
#include "time_zone_model.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

// The length check keeps plain "UTC" in the list, while longer ids with that prefix are left out.
bool is_fixed_offset_zone_id(const QByteArray& zone_id) { return zone_id.startsWith("UTC") && zone_id.size() > 3; }

TimeZoneEntry make_time_zone_entry(const QByteArray& zone_id)
{
    const QTimeZone zone(zone_id);
    const QLocale locale;
    const QString offset_name = zone.displayName(QTimeZone::GenericTime, QTimeZone::OffsetName, locale);
    const QString long_name = zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);

    TimeZoneEntry entry;
    entry.zone_id = zone_id;
    entry.label = QStringLiteral("(") + offset_name + QStringLiteral(") ") + QString::fromUtf8(zone_id);
    // Some zones have no name beyond their offset; the check avoids showing the same text twice.
    if (long_name != offset_name)
        entry.label += QStringLiteral(" - ") + long_name;
    const QString comment = zone.comment();
    if (!comment.isEmpty())
        entry.label += QStringLiteral(" (") + comment + QStringLiteral(")");
    // Standard time leaves out daylight saving, so the order does not shift with the seasons.
    entry.std_offset = zone.standardTimeOffset(QDateTime::currentDateTimeUtc());
    return entry;
}

bool time_zone_entry_precedes(const TimeZoneEntry& a, const TimeZoneEntry& b)
{
    // Offsets are compared as numbers, so -18000 comes before 0 and 0 before 3600, which sorting
    // by label text would not ensure.
    if (a.std_offset != b.std_offset)
        return a.std_offset < b.std_offset;
    return a.label < b.label;
}

TimeZoneModel::TimeZoneModel(QObject* parent) : QAbstractListModel(parent)
{
    for (const QByteArray& zone_id : QTimeZone::availableTimeZoneIds()) {
        if (is_fixed_offset_zone_id(zone_id))
            continue;
        zones.push_back(make_time_zone_entry(zone_id));
    }
    std::sort(zones.begin(), zones.end(), time_zone_entry_precedes);
}

int TimeZoneModel::rowCount(const QModelIndex&) const { return int(zones.size()); }

QVariant TimeZoneModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= int(zones.size()))
        return {};
    const TimeZoneEntry& entry = zones[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return entry.label;
    if (role == Qt::ToolTipRole)
        return QString::fromUtf8(entry.zone_id.constData());
    return {};
}

QVariant TimeZoneModel::headerData(int, Qt::Orientation, int role) const
{
    if (role == Qt::DisplayRole)
        return QStringLiteral("Time Zone");
    return {};
}
