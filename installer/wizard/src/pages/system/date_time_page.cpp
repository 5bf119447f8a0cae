/*
 * Shows the running clock, lets the user change it if the process has the right to, and offers a
 * searchable list of time zones. A timer refreshes the date and time edits once a second, with
 * their signals blocked; the user's own changes pass through setSystemDate() or setSystemTime() to
 * clock_setter. The zone takes another path: the list's current row is read by the
 * selectedTimeZone property, which the wizard sees as the field "timezone".
 */
#include "date_time_page.h"

#include "clock_capability.h"
#include "system_clock.h"

#include "galdren_wizard/page_registry.h"

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

DateTimePage::ClockSetter DateTimePage::clock_setter = set_realtime_clock;

DateTimePage::DateTimePage(QWidget* parent)
    : GaldrenWizardPage(parent), zone_filter(new QSortFilterProxyModel(this)),
      date_edit(new QDateEdit(QDate::currentDate())), time_edit(new QTimeEdit(QTime::currentTime())),
      refresh_timer(new QTimer(this)), zone_list(new QListView)
{
    setTitle(tr("Date and Time Settings"));
    setPagePixmap("intro");

    date_edit->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    // Both edits start disabled, and only enableClockSetting(), called at the end of the
    // constructor, opens them.
    date_edit->setEnabled(false);
    date_edit->setWhatsThis(tr("Allows you to input the current date."));
    time_edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    time_edit->setEnabled(false);
    time_edit->setWhatsThis(tr("Allows you to input the current time."));
    // Connected after the edits got their initial values, so building the page does not touch the
    // clock.
    connect(date_edit, &QDateEdit::dateChanged, this, &DateTimePage::setSystemDate);
    connect(time_edit, &QTimeEdit::timeChanged, this, &DateTimePage::setSystemTime);

    refresh_timer->setInterval(1000);
    connect(refresh_timer, &QTimer::timeout, this, &DateTimePage::refreshDateTime);

    auto* date_time_group = new QGroupBox(tr("Date and Time"));
    auto* date_time_layout = new QHBoxLayout(date_time_group);
    date_time_layout->addWidget(date_edit);
    date_time_layout->addWidget(time_edit);

    auto* search = new QLineEdit;
    search->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    search->setPlaceholderText(tr("Search for a time zone"));
    search->setWhatsThis(tr("Type here to search for a time zone."));

    zone_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    zone_filter->setSourceModel(&zone_model);
    connect(search, &QLineEdit::textChanged, zone_filter, &QSortFilterProxyModel::setFilterFixedString);

    zone_list->setModel(zone_filter);
    zone_list->setSelectionMode(QAbstractItemView::SingleSelection);
    zone_list->setWhatsThis(
        tr("This list contains all time zones known to the system.  Select the one you wish to use for "
           "representing time on this computer."));
    // This must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would watch the old one.
    connect(zone_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &DateTimePage::timezoneChanged);

    // The asterisk makes the field mandatory: the page is complete once the value differs from the
    // one at registration, which is empty because no row is current yet.
    registerField(QStringLiteral("timezone*"), this, "selectedTimeZone", SIGNAL(timezoneChanged()));

    auto* zone_group = new QGroupBox(tr("Time Zone"));
    auto* zone_layout = new QVBoxLayout(zone_group);
    zone_layout->addWidget(search);
    zone_layout->addWidget(zone_list);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(date_time_group);
    layout->addStretch();
    layout->addWidget(zone_group);
    layout->addStretch();

    enableClockSetting();
}

void DateTimePage::initializePage() { refresh_timer->start(); }

// The wizard normally calls this when the user goes back, not on Next, so the timer keeps running
// while later pages are shown.
void DateTimePage::cleanupPage() { refresh_timer->stop(); }

QString DateTimePage::selectedTimeZone() const
{
    const QModelIndex current = zone_list->currentIndex();
    if (!current.isValid())
        return QString();
    // The zone id is stored under the tooltip role. The index belongs to the filter model, which
    // passes the request on to zone_model, so no index mapping is needed.
    return current.data(Qt::ToolTipRole).toString();
}

// An edit that has the keyboard focus is skipped, so a value being typed is not overwritten every
// second. Each edit is checked separately: while the time is being edited, the date still follows
// the clock.
void DateTimePage::refreshDateTime()
{
    // The edits follow the clock; these updates are not the user's changes,
    // so they must never reach the clock (a millisecond later they would
    // differ from "now" and cut the clock back to a whole second).
    if (!date_edit->hasFocus()) {
        const QSignalBlocker quiet(date_edit);
        date_edit->setDate(QDate::currentDate());
    }
    if (!time_edit->hasFocus()) {
        const QSignalBlocker quiet(time_edit);
        time_edit->setTime(QTime::currentTime());
    }
}

void DateTimePage::setSystemDate(const QDate& date)
{
    // A disabled edit means the clock capability could not be raised, so there is no point in
    // trying to set the clock.
    if (!date_edit->isEnabled())
        return;
    if (date == QDate::currentDate())
        return;
    // The clock takes one value for date and time together, so the new date is joined with the
    // present time of day. setSystemTime() does the reverse with today's date.
    clock_setter(clock_seconds_for_date(date, QTime::currentTime()));
}

void DateTimePage::setSystemTime(const QTime& time)
{
    if (!time_edit->isEnabled())
        return;
    if (time == QTime::currentTime())
        return;
    clock_setter(clock_seconds_for_time(QDate::currentDate(), time));
}

void DateTimePage::enableClockSetting()
{
    // On failure the edits stay disabled but still show the time, and the zone can be chosen as
    // usual.
    if (!raise_clock_capability())
        return;
    date_edit->setEnabled(true);
    time_edit->setEnabled(true);
}

GALDREN_WIZARD_PAGE(PageId::Datetime, DateTimePage);
