// Page 15: the running system's date and time, and the installed system's time zone.
#pragma once

#include "time_zone_model.h"

#include <galdren_common/wizard_page.h>

#include <QString>

class QDate;
class QDateEdit;
class QListView;
class QSortFilterProxyModel;
class QTime;
class QTimeEdit;
class QTimer;

class DateTimePage : public GaldrenWizardPage {
    Q_OBJECT
    Q_PROPERTY(QString selectedTimeZone READ selectedTimeZone NOTIFY timezoneChanged)

public:
    explicit DateTimePage(QWidget* parent = nullptr);

    void initializePage() override;
    void cleanupPage() override;

    // The zone id of the list's current row; empty when no row is current.
    QString selectedTimeZone() const;

    // Where clock changes go; tests replace it to keep the machine's clock.
    using ClockSetter = void (*)(qint64 seconds_since_epoch);
    static ClockSetter clock_setter;

signals:
    void timezoneChanged();

private:
    void refreshDateTime();
    void setSystemDate(const QDate& date);
    void setSystemTime(const QTime& time);
    void enableClockSetting();

    TimeZoneModel zone_model;
    QSortFilterProxyModel* zone_filter;
    QDateEdit* date_edit;
    QTimeEdit* time_edit;
    QTimer* refresh_timer;
    QListView* zone_list;
};
