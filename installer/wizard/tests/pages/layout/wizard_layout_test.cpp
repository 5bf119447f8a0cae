// Every page in the wizard's window, in each of its variants and with each
// of its tabs open: every label, button and choice has at least the room its
// text needs, and no part of it lies outside the widgets around it; the
// window and the advanced options dialog lie on the screen with their
// buttons. Run at the default density and at 1.5 (QT_SCALE_FACTOR), and on
// a 640 by 480 X screen.
#include "pages/intro/adv_opts_dialog.h"
#include "pages/intro/section.h"
#include "pages/network/networking_page.h"

#include "galdren_wizard/galdren_wizard.h"

#include "icon_theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(PageId)

using Preparation = std::function<void(GaldrenWizard&)>;
Q_DECLARE_METATYPE(Preparation)

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextShowsWhole_data();
    void everyTextShowsWhole();
    void windowsFitTheScreen();

private:
    QTemporaryDir package_store;
};

namespace {

QString text_of(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QString();
}

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 \"%2\" (%3 x %4)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text_of(widget).left(60))
        .arg(widget->width())
        .arg(widget->height());
}

// Inside a scrolled area a widget may lie beyond the part shown.
bool in_scrolled_area(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget()))
            if (area->viewport() == up)
                return true;
    }
    return false;
}

// What keeps the text of `widget` from showing whole; empty when nothing does.
QString lack_of_room(const QWidget* widget)
{
    const QSize size = widget->size();
    if (widget->hasHeightForWidth()) {  // text that wraps
        if (size.width() < widget->minimumSizeHint().width())
            return QStringLiteral("narrower than its longest word");
        const int needed = widget->heightForWidth(size.width());
        if (size.height() < needed)
            return QStringLiteral("shorter than its lines at this width (%1)").arg(needed);
        return QString();
    }
    const QSize hint = widget->sizeHint();
    if (size.width() < hint.width() || size.height() < hint.height())
        return QStringLiteral("smaller than its size hint %1 x %2").arg(hint.width()).arg(hint.height());
    return QString();
}

// Inside a folded group (a closed section) nothing shows, nothing is cut.
bool folded(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up && up != widget->window(); up = up->parentWidget()) {
        if (up->width() == 0 || up->height() == 0)
            return true;
    }
    return false;
}

// The first widget around `widget` that cuts part of it off, or null.
const QWidget* clipping_ancestor(const QWidget* widget)
{
    const QWidget* window = widget->window();
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        const QRect area(widget->mapTo(up, QPoint(0, 0)), widget->size());
        if (!up->rect().contains(area))
            return up;
        if (up == window)
            break;
    }
    return nullptr;
}

void check_shown_widgets(const QWidget& window, const QString& where, QStringList& problems)
{
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Labels and buttons with a text; pictures and the line edits' icons have no text to cut.
        if (!widget->isVisible() || text_of(widget).isEmpty() || folded(widget))
            continue;
        const QString lack = lack_of_room(widget);
        if (!lack.isEmpty())
            problems << where + QStringLiteral(": ") + describe(widget) + QStringLiteral(" is ") + lack;
        if (const QWidget* clip = in_scrolled_area(widget) ? nullptr : clipping_ancestor(widget))
            problems << where + QStringLiteral(": ") + describe(widget) + QStringLiteral(" is cut off by ") +
                            describe(clip);
    }
}

void add_disk(GaldrenWizard& wizard, bool with_contents)
{
    Galdren::Plattor::Disk disk;
    disk.model = "ATA Sample Disk";
    disk.name = "sda";
    disk.node = "/dev/sda";
    disk.has_label = with_contents;
    disk.total_size = 476940;
    disk.free_size = with_contents ? 0 : 476940;
    wizard.answers().disks.push_back(disk);
    wizard.answers().auto_disk = disk.node;
}

}  // namespace

void LayoutTest::initTestCase()
{
    // The font of an X session without a desktop's settings, as on the
    // installation medium; the offscreen platform's own is larger.
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    // The pictures the pages show beside their texts take their room.
    install_test_icon_theme(QStringLiteral("layout"), Qt::gray,
                            {"battery", "dialog-warning", "drive-harddisk", "drive-multidisk",
                             "drive-removable-media-usb", "edit-find", "help-all", "input-keyboard", "list-add",
                             "list-remove", "media-flash-sd-mmc", "network-card", "network-wired", "network-wireless",
                             "preferences-activities", "preferences-desktop-theme", "preferences-ubuntu-panel", "user",
                             "utilities-terminal"});
    QVERIFY(package_store.isValid());
}

void LayoutTest::everyTextShowsWhole_data()
{
    QTest::addColumn<PageId>("page");
    QTest::addColumn<Preparation>("prepare");

    const Preparation nothing = [](GaldrenWizard&) {};
    for (int id = first_page_id; id <= last_page_id; ++id) {
        if (PageId(id) == PageId::NetworkWifiAp || PageId(id) == PageId::NetworkPortal)
            continue;
        QTest::addRow("page %d", id) << PageId(id) << nothing;
    }
    QTest::newRow("networking without interfaces")
        << PageId::NetworkStart << Preparation([](GaldrenWizard& wizard) { wizard.answers().interfaces.clear(); });
    QTest::newRow("networking without interfaces or package store")
        << PageId::NetworkStart << Preparation([](GaldrenWizard& wizard) {
               wizard.answers().interfaces.clear();
               NetworkingPage::package_store = QStringLiteral("/nonexistent");
           });
    QTest::newRow("networking without package store")
        << PageId::NetworkStart
        << Preparation([](GaldrenWizard&) { NetworkingPage::package_store = QStringLiteral("/nonexistent"); });
    QTest::newRow("partitioning a blank disk")
        << PageId::PartitionManipulation << Preparation([](GaldrenWizard& wizard) { add_disk(wizard, false); });
    QTest::newRow("partitioning a disk with contents")
        << PageId::PartitionManipulation << Preparation([](GaldrenWizard& wizard) { add_disk(wizard, true); });
    QTest::newRow("manual network on one interface")
        << PageId::NetworkManual
        << Preparation([](GaldrenWizard& wizard) { wizard.answers().interfaces.erase("wlan0"); });
}

void LayoutTest::everyTextShowsWhole()
{
    QFETCH(PageId, page);
    QFETCH(Preparation, prepare);

    NetworkingPage::package_store = package_store.path();
    GaldrenWizard wizard;
    wizard.answers().interfaces = {{"eth0", {InterfaceType::Ethernet, QStringLiteral("00:1A:2B:3C:4D:5E")}},
                                   {"wlan0", {InterfaceType::Wireless, QStringLiteral("00:1A:2B:3C:4D:5F")}}};
    wizard.answers().chosen_auto_iface = "eth0";
    wizard.answers().mirror_domain = "127.0.0.1";  // nothing is asked beyond this machine
    prepare(wizard);
    wizard.setStartId(int(page));
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.currentId(), int(page));
    QTest::qWait(50);

    QStringList problems;
    const QString where = QString::fromLatin1(QTest::currentDataTag());
    check_shown_widgets(wizard, where, problems);
    for (QTabWidget* tabs : wizard.currentPage()->findChildren<QTabWidget*>()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            check_shown_widgets(wizard, where + QStringLiteral(", tab ") + tabs->tabText(tab), problems);
        }
    }
    // Folded sections open as the user opens them.
    const QList<Section*> sections = wizard.currentPage()->findChildren<Section*>();
    for (Section* section : sections)
        section->findChild<QToolButton*>()->click();
    if (!sections.isEmpty()) {
        QTest::qWait(300);
        check_shown_widgets(wizard, where + QStringLiteral(", sections open"), problems);
    }
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void LayoutTest::windowsFitTheScreen()
{
    NetworkingPage::package_store = package_store.path();
    GaldrenWizard wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    const QRect screen = wizard.screen()->availableGeometry();
    const auto where = [](const QWidget& widget) {
        const QRect area = widget.frameGeometry();
        return QStringLiteral("%1 x %2 at %3, %4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    };
    QVERIFY2(screen.contains(wizard.frameGeometry()), qPrintable(where(wizard)));

    AdvOptsDialog dialog(wizard.answers(), wizard.arch_choices, &wizard);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(screen.contains(dialog.frameGeometry()), qPrintable(where(dialog)));
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(screen.contains(area), qPrintable(button->text()));
    }
    QStringList problems;
    check_shown_widgets(dialog, QStringLiteral("advanced options"), problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(LayoutTest)
#include "wizard_layout_test.moc"
