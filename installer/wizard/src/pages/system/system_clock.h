// Setting the running system's clock from the date and time page.
#pragma once

#include <QtGlobal>

class QDate;
class QTime;

// Sets the realtime clock to whole seconds since the epoch; failures are ignored.
void set_realtime_clock(qint64 seconds_since_epoch);

// The clock value for a new date: the date at the current time of day, read as UTC.
qint64 clock_seconds_for_date(const QDate& date, const QTime& time_of_day);
// The clock value for a new time: today at that time, read as local time.
qint64 clock_seconds_for_time(const QDate& today, const QTime& time);
