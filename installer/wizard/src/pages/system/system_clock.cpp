#include "system_clock.h"

#include <QDateTime>
#include <QDebug>

#include <cerrno>
#include <cstring>
#include <ctime>

void set_realtime_clock(qint64 seconds_since_epoch)
{
    timespec now{};
    now.tv_sec = time_t(seconds_since_epoch);
    now.tv_nsec = 0;
    // A clock that cannot be set stays as it is; the user is not told.
    if (clock_settime(CLOCK_REALTIME, &now) != 0)
        qDebug() << "setting the system clock failed:" << strerror(errno);
}

qint64 clock_seconds_for_date(const QDate& date, const QTime& time_of_day)
{
    return QDateTime(date, time_of_day, Qt::UTC).toSecsSinceEpoch();
}

qint64 clock_seconds_for_time(const QDate& today, const QTime& time)
{
    return QDateTime(today, time, Qt::LocalTime).toSecsSinceEpoch();
}
