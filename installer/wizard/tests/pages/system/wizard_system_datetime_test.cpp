// The date and time page: the time-zone list and its order, searching and
// choosing a zone, and setting the clock only on the user's own changes.
#include "only_pages.h"
#include "pages/system/date_time_page.h"
#include "pages/system/system_clock.h"
#include "pages/system/time_zone_model.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTimeEdit>
#include <QTimeZone>
#include <QtTest>

#include <vector>

// Checks the time-zone model and its helper functions directly, then the page, both alone and as
// the first page of a wizard. The page's clock setter is replaced once for the whole run by a
// recorder that appends to a static list, and that list is emptied before each test, so a test
// sees just its own clock changes. Where a test needs a wrong time in the edit, it plants it with
// signals blocked, so the planting itself is not taken for a user's change.
class DateTimePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void zoneListLeavesOutFixedOffsets();
    void zonesInOffsetThenLabelOrder();
    void zoneRowTexts();
    void unknownZoneStillGetsARow();
    void modelRolesAndHeader();
    void pageTexts();
    void searchMatchesAnyLetterCase();
    void continueNeedsACurrentZone();
    void userChangesSetTheClock();
    void clockUpdatesOfTheEditsSetNothing();
    void focusedEditIsNotOverwritten();
    void clockSecondsForDateAndTime();
    void clockStaysReadOnlyWithoutTheRight();

private:
    // Static because recordClockSet is called without a test object; it holds the seconds since
    // the epoch of the requested settings, oldest first.
    static std::vector<qint64> clock_sets;
    static void recordClockSet(qint64 seconds) { clock_sets.push_back(seconds); }
};

std::vector<qint64> DateTimePageTest::clock_sets;

namespace {

// Reads the zone ids from the tool tip role, since the display text is a longer label. It works on
// the model and on the filtered view of it alike.
QStringList model_zone_ids(const QAbstractItemModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row, 0).data(Qt::ToolTipRole).toString();
    return ids;
}

// The row belongs to the model passed in, so a row found in the source model must not be used on
// the filtered one. A zone that is not there gives -1.
int row_of(const QAbstractItemModel& model, const QString& zone_id) { return model_zone_ids(model).indexOf(zone_id); }

// The search field (the date and time edits have line edits of their own).
QLineEdit* search_field(QWidget& page)
{
    // Date and time edits are QAbstractSpinBox subclasses and the parents of their inner line
    // edits, which is how those are told apart from the search field.
    for (QLineEdit* edit : page.findChildren<QLineEdit*>()) {
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            return edit;
    }
    return nullptr;
}

}  // namespace

void DateTimePageTest::initTestCase()
{
    // Never the machine's clock.
    DateTimePage::clock_setter = recordClockSet;
    // Hostname is registered again as a blank page, so the wizard has a page to name as the next
    // one.
    keep_only_pages({PageId::Datetime}, {PageId::Hostname});
}

void DateTimePageTest::init() { clock_sets.clear(); }

void DateTimePageTest::zoneListLeavesOutFixedOffsets()
{
    const TimeZoneModel model;
    const QStringList ids = model_zone_ids(model);
    QVERIFY(ids.contains(QStringLiteral("UTC")));
    // Plain "UTC" is the one id with that prefix that may stay; "UTC+01:00" and its like must be
    // gone.
    for (const QString& id : ids)
        QVERIFY2(!id.startsWith(QStringLiteral("UTC")) || id == QStringLiteral("UTC"), qPrintable(id));

    // Counts the expected rows from Qt's own id list, so a zone dropped for another reason would
    // show up as a difference.
    int expected = 0;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        expected += is_fixed_offset_zone_id(id) ? 0 : 1;
    QCOMPARE(model.rowCount(), expected);
    QVERIFY(is_fixed_offset_zone_id("UTC+01:00"));
    QVERIFY(!is_fixed_offset_zone_id("UTC"));
    QVERIFY(!is_fixed_offset_zone_id("Europe/Paris"));
}

void DateTimePageTest::zonesInOffsetThenLabelOrder()
{
    const TimeZoneModel model;
    // One moment for all rows, so that two offsets are never compared at different times. The
    // standard offset is used, which leaves daylight saving out of the order.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int row = 1; row < model.rowCount(); ++row) {
        const QModelIndex before = model.index(row - 1, 0);
        const QModelIndex after = model.index(row, 0);
        const int offset_before = QTimeZone(before.data(Qt::ToolTipRole).toByteArray()).standardTimeOffset(now);
        const int offset_after = QTimeZone(after.data(Qt::ToolTipRole).toByteArray()).standardTimeOffset(now);
        QVERIFY(offset_before <= offset_after);
        // Strictly smaller, so two rows with the same offset may not share a label either.
        if (offset_before == offset_after)
            QVERIFY(before.data().toString() < after.data().toString());
    }
    const int new_york = row_of(model, QStringLiteral("America/New_York"));
    const int utc = row_of(model, QStringLiteral("UTC"));
    const int paris = row_of(model, QStringLiteral("Europe/Paris"));
    // A zone that is not found gives row -1, and without this check New York would pass the next
    // comparison by being absent. An absent UTC fails that comparison by itself.
    QVERIFY(new_york >= 0 && paris >= 0);
    // The standard offsets are -5 hours, 0 and +1 hour.
    QVERIFY(new_york < utc);
    QVERIFY(utc < paris);

    // Equal offsets by UTF-16 code units: capitals before small letters.
    TimeZoneEntry lower{"x", QStringLiteral("(UTC) a"), 0};
    // "B" is 0x42 and "a" is 0x61, so the capital comes first, where a comparison that ignores
    // case would put "a" first.
    TimeZoneEntry upper{"y", QStringLiteral("(UTC) B"), 0};
    TimeZoneEntry west{"z", QStringLiteral("(UTC-05:00) z"), -18000};
    QVERIFY(time_zone_entry_precedes(upper, lower));
    // The offset decides before the label is looked at: -18000 is below 0.
    QVERIFY(time_zone_entry_precedes(west, upper));
    // An entry must not precede itself, as std::sort requires a strict ordering.
    QVERIFY(!time_zone_entry_precedes(lower, lower));
}

void DateTimePageTest::zoneRowTexts()
{
    const TimeZoneEntry paris = make_time_zone_entry("Europe/Paris");
    const QTimeZone zone("Europe/Paris");
    const QLocale locale;
    // The expected label is put together from Qt's names, because the long name and the comment
    // vary with the locale and the zone data.
    QString expected = "(" + zone.displayName(QTimeZone::GenericTime, QTimeZone::OffsetName, locale) + ") Europe/Paris";
    const QString long_name = zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);
    // Some zones have no long name beyond the offset, and the label then leaves it out instead of
    // showing the offset twice.
    if (long_name != zone.displayName(QTimeZone::GenericTime, QTimeZone::OffsetName, locale))
        expected += " - " + long_name;
    if (!zone.comment().isEmpty())
        expected += " (" + zone.comment() + ")";
    QCOMPARE(paris.label, expected);
    // The beginning is also checked literally, so that a mistake shared with the assembled text
    // above cannot pass.
    QVERIFY(paris.label.startsWith(QStringLiteral("(UTC+01:00) Europe/Paris")));
    QCOMPARE(paris.std_offset, 3600);
    QCOMPARE(paris.zone_id, QByteArray("Europe/Paris"));
}

void DateTimePageTest::unknownZoneStillGetsARow()
{
    const TimeZoneEntry entry = make_time_zone_entry("Nowhere/Atlantis");
    // An id Qt does not know has no offset name, which leaves the brackets empty, and its offset
    // counts as 0, so it sorts among the UTC zones.
    QCOMPARE(entry.label, QStringLiteral("() Nowhere/Atlantis"));
    QCOMPARE(entry.std_offset, 0);
}

void DateTimePageTest::modelRolesAndHeader()
{
    const TimeZoneModel model;
    const int utc = row_of(model, QStringLiteral("UTC"));
    const QModelIndex index = model.index(utc, 0);
    QVERIFY(index.data(Qt::DisplayRole).toString().contains(QStringLiteral(") UTC")));
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), QStringLiteral("UTC"));
    QVERIFY(!index.data(Qt::DecorationRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    // One past the last row must give an invalid index, not a row without data.
    QVERIFY(!model.index(model.rowCount(), 0).isValid());
    // Section 3 and the vertical orientation still give the title, so the header text is not tied
    // to the single column.
    QCOMPARE(model.headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("Time Zone"));
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void DateTimePageTest::pageTexts()
{
    DateTimePage page;
    QCOMPARE(page.title(), QStringLiteral("Date and Time Settings"));
    auto* date_edit = page.findChild<QDateEdit*>();
    auto* time_edit = page.findChild<QTimeEdit*>();
    QVERIFY(date_edit && time_edit);
    QCOMPARE(date_edit->displayFormat(), QStringLiteral("dd MMMM yyyy"));
    QCOMPARE(time_edit->displayFormat(), QStringLiteral("HH:mm:ss"));
    QCOMPARE(date_edit->date(), QDate::currentDate());
    QCOMPARE(date_edit->whatsThis(), QStringLiteral("Allows you to input the current date."));
    QCOMPARE(time_edit->whatsThis(), QStringLiteral("Allows you to input the current time."));

    QStringList groups;
    for (auto* group : page.findChildren<QGroupBox*>())
        groups << group->title();
    // findChildren returns the groups in child order, so this also fixes which group comes first.
    QCOMPARE(groups, QStringList({"Date and Time", "Time Zone"}));

    QLineEdit* search = search_field(page);
    QVERIFY(search);
    QCOMPARE(search->placeholderText(), QStringLiteral("Search for a time zone"));
    QCOMPARE(search->whatsThis(), QStringLiteral("Type here to search for a time zone."));
    QCOMPARE(search->actions().size(), 1);
    auto* list = page.findChild<QListView*>();
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->whatsThis(),
             QStringLiteral("This list contains all time zones known to the system.  Select the one you wish to use "
                            "for representing time on this computer."));
    // A fresh page has no zone chosen, which is what keeps Continue disabled in the wizard.
    QCOMPARE(page.selectedTimeZone(), QString());
}

void DateTimePageTest::searchMatchesAnyLetterCase()
{
    DateTimePage page;
    auto* list = page.findChild<QListView*>();
    // The list shows a filtered model; the rows to expect are counted in the unfiltered one behind
    // it.
    const QAbstractItemModel& all = *qobject_cast<QSortFilterProxyModel*>(list->model())->sourceModel();
    int expected = 0;
    // Each match adds 1, as the bool converts to int. The count is not fixed, because the label
    // may contain "Paris" for more than one zone.
    for (int row = 0; row < all.rowCount(); ++row)
        expected += all.index(row, 0).data().toString().contains(QStringLiteral("paris"), Qt::CaseInsensitive);
    QVERIFY(expected >= 1);

    QTest::keyClicks(search_field(page), QStringLiteral("pARis"));
    QCOMPARE(list->model()->rowCount(), expected);
    for (int row = 0; row < list->model()->rowCount(); ++row)
        QVERIFY(list->model()->index(row, 0).data().toString().contains(QStringLiteral("Paris"), Qt::CaseInsensitive));
    QVERIFY(model_zone_ids(*list->model()).contains(QStringLiteral("Europe/Paris")));
}

void DateTimePageTest::continueNeedsACurrentZone()
{
    GaldrenWizard wizard;
    wizard.show();
    auto* page = qobject_cast<DateTimePage*>(wizard.currentPage());
    QVERIFY(page);
    QAbstractButton* next = wizard.button(QWizard::NextButton);
    QVERIFY(!next->isEnabled());

    // Created after the wizard is shown, so signals sent while the page was set up are not
    // counted.
    QSignalSpy changes(page, &DateTimePage::timezoneChanged);
    auto* list = page->findChild<QListView*>();
    // The row is looked up in the list's own model, because the current index must belong to the
    // model that the list shows.
    const int paris = row_of(*list->model(), QStringLiteral("Europe/Paris"));
    list->setCurrentIndex(list->model()->index(paris, 0));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(page->selectedTimeZone(), QStringLiteral("Europe/Paris"));
    // The same zone is read in three ways: the page's method, the wizard field and the property.
    QCOMPARE(wizard.field(QStringLiteral("timezone")).toString(), QStringLiteral("Europe/Paris"));
    QCOMPARE(page->property("selectedTimeZone").toString(), QStringLiteral("Europe/Paris"));
    QVERIFY(next->isEnabled());

    // A search that removes every row leaves no zone chosen.
    search_field(*page)->setText(QStringLiteral("no zone is called this"));
    QCOMPARE(list->model()->rowCount(), 0);
    // The current row goes away with the filtered rows, so the zone is empty again and Continue
    // follows it.
    QCOMPARE(page->selectedTimeZone(), QString());
    QVERIFY(!next->isEnabled());
    // The next page does not depend on a zone being chosen; just the button does.
    QCOMPARE(wizard.nextId(), int(PageId::Hostname));
}

void DateTimePageTest::userChangesSetTheClock()
{
    DateTimePage page;
    auto* date_edit = page.findChild<QDateEdit*>();
    auto* time_edit = page.findChild<QTimeEdit*>();
    // The page disables its edits when the process may not set the clock, and then there is
    // nothing to record here.
    if (!time_edit->isEnabled())
        QSKIP("this process may not set the clock");
    QVERIFY(date_edit->isEnabled());

    // setTime emits the same change signal as typing, so the page treats it as the user's change.
    time_edit->setTime(QTime(10, 0, 0));
    QCOMPARE(clock_sets.size(), std::size_t(1));
    // A changed time is combined with today's date and read as local time.
    QCOMPARE(clock_sets.back(), QDateTime(QDate::currentDate(), QTime(10, 0), Qt::LocalTime).toSecsSinceEpoch());

    const QDate new_year(2030, 1, 1);
    date_edit->setDate(new_year);
    QCOMPARE(clock_sets.size(), std::size_t(2));
    const qint64 expected = QDateTime(new_year, QTime::currentTime(), Qt::UTC).toSecsSinceEpoch();
    // The page read the current time slightly before the test did, so the second may have turned
    // in between.
    QVERIFY(qAbs(clock_sets.back() - expected) <= 1);

    // Back to today: that is no change of the date.
    date_edit->setDate(QDate::currentDate());
    QCOMPARE(clock_sets.size(), std::size_t(2));
}

void DateTimePageTest::clockUpdatesOfTheEditsSetNothing()
{
    DateTimePage page;
    auto* time_edit = page.findChild<QTimeEdit*>();
    auto* date_edit = page.findChild<QDateEdit*>();
    {
        // The blocker ends with the inner block, so the page's own updates later run with signals
        // working. This is what makes the empty clock_sets check meaningful.
        const QSignalBlocker quiet(time_edit);
        time_edit->setTime(QTime(3, 0));
    }
    page.initializePage();
    // Updates start with initializePage; the planted 03:00 must give way to the current time.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(time_edit->time().secsTo(QTime::currentTime())) <= 2, 3000);
    // Longer than a second, to let at least one more periodic update of the edits happen before
    // the check.
    QTest::qWait(1100);
    QCOMPARE(date_edit->date(), QDate::currentDate());
    QVERIFY(clock_sets.empty());

    // Leaving the page stops the updates, so a time planted now must still be there after more
    // than a second.
    page.cleanupPage();
    {
        const QSignalBlocker quiet(time_edit);
        time_edit->setTime(QTime(3, 0));
    }
    QTest::qWait(1200);
    QCOMPARE(time_edit->time(), QTime(3, 0));
}

void DateTimePageTest::focusedEditIsNotOverwritten()
{
    DateTimePage page;
    page.show();
    // A widget gets the focus only in an active window, and the whole test depends on hasFocus().
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto* time_edit = page.findChild<QTimeEdit*>();
    QLineEdit* search = search_field(page);
    QVERIFY(search);
    time_edit->setFocus();
    QTRY_VERIFY(time_edit->hasFocus());
    {
        const QSignalBlocker quiet(time_edit);
        time_edit->setTime(QTime(3, 0));
    }
    page.initializePage();
    // Enough time for an update to have replaced 03:00 if the focus did not hold it back.
    QTest::qWait(1200);
    QCOMPARE(time_edit->time(), QTime(3, 0));

    // Moving the focus away lets the updates reach the edit again, without the page being entered
    // anew.
    search->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(time_edit->time().secsTo(QTime::currentTime())) <= 2, 3000);
    QVERIFY(clock_sets.empty());
}

void DateTimePageTest::clockSecondsForDateAndTime()
{
    const QDate day(2024, 2, 29);
    // Midnight UTC of that day is 1709164800; 12:30:15 adds 45015 seconds, and the 999
    // milliseconds are dropped, not rounded up.
    QCOMPARE(clock_seconds_for_date(day, QTime(12, 30, 15, 999)), qint64(1709209815));
    QCOMPARE(clock_seconds_for_time(day, QTime(10, 0)), QDateTime(day, QTime(10, 0), Qt::LocalTime).toSecsSinceEpoch());
}

void DateTimePageTest::clockStaysReadOnlyWithoutTheRight()
{
    // Skipped in an ordinary run, where the variable is unset or empty, since the process may then
    // have the right.
    if (qEnvironmentVariableIsEmpty("WIZARD_SYSTEM_WITHOUT_CLOCK_RIGHT"))
        QSKIP("run by the test without the clock right");
    DateTimePage page;
    auto* date_edit = page.findChild<QDateEdit*>();
    auto* time_edit = page.findChild<QTimeEdit*>();
    QVERIFY(!date_edit->isEnabled());
    QVERIFY(!time_edit->isEnabled());
    // A disabled edit still accepts values set from code and signals them, so the page itself must
    // hold back the clock change.
    time_edit->setTime(QTime(10, 0));
    date_edit->setDate(QDate(2030, 1, 1));
    QVERIFY(clock_sets.empty());
}

QTEST_MAIN(DateTimePageTest)
#include "wizard_system_datetime_test.moc"
