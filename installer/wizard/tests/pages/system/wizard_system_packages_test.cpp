// The software list: reading its text form, the shipped list, tick boxes
// over the wizard's selected packages, and the custom package page.
#include "label_texts.h"
#include "only_pages.h"
#include "pages/system/package_list_reader.h"
#include "pages/system/pkg_custom_page.h"
#include "pages/system/pkg_item_model.h"
#include "pages/system/pkg_tree_item.h"

#include "galdren_wizard/galdren_wizard.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

// Follows the software list from its text form to the wizard's answers. The reader turns
// tab-separated, space-indented lines into a tree of items, the item model shows that tree, and
// tick boxes are worked out from a list of package names that the model is given by pointer and
// changes on each tick. The reader tests use small texts, the model tests use the shipped list,
// and the page tests reach the same model through the tree view.
class PackagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readerBuildsTheTree_data();
    void readerBuildsTheTree();
    void shippedListRows();
    void shippedListSampleRows();
    void rolesAndFlags();
    void tickingACategorySelectsAllItsPackages();
    void tickingAddsDuplicatesUntickingRemovesAll();
    void partialCategory();
    void tickAnnouncesTheRowItsChildrenAndAncestors();
    void withoutASelectionListNothingChanges();
    void customPageTexts();
    void customPageDescriptionFollowsTheCurrentRow();
    void customPageTicksTheWizardsPackages();

private:
    // Models keep a pointer to this list and write to it. It outlives the single test, so each
    // test that uses it sets or clears it first.
    QStringList selection;
};

namespace {

// "title(package)" of every node, depth first, children in brackets.
QString outline(const PkgTreeItem& item)
{
    // The item passed in is not printed itself, so calling this with the root gives just the rows.
    QString text;
    for (int row = 0; row < item.childCount(); ++row) {
        const PkgTreeItem& child = *item.child(row);
        if (!text.isEmpty())
            text += ' ';
        text += child.data(0, Qt::DisplayRole).toString() + '(' + child.data(0, Qt::UserRole).toString() + ')';
        if (child.childCount() > 0)
            text += '[' + outline(child) + ']';
    }
    return text;
}

// Searches depth first and returns the first row with this title, so a title used twice gives the
// upper one. Without a match the index is invalid.
QModelIndex find_row(const QAbstractItemModel& model, const QString& title, const QModelIndex& parent = {})
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == title)
            return index;
        const QModelIndex below = find_row(model, title, index);
        if (below.isValid())
            return below;
    }
    return {};
}

// An invalid index has no data and converts to 0, which is Unchecked, so a title that was not
// found looks like an unticked row.
Qt::CheckState check_state(const QModelIndex& index) { return Qt::CheckState(index.data(Qt::CheckStateRole).toInt()); }

// Returns the number of rows below parent at any depth and adds up the rows of each level in
// per_level, which grows only when a level has rows. Start with level 0 and an empty vector.
int count_rows(const QAbstractItemModel& model, const QModelIndex& parent, int level, std::vector<int>& per_level)
{
    int rows = model.rowCount(parent);
    if (rows > 0 && int(per_level.size()) <= level)
        per_level.resize(std::size_t(level) + 1);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        ++per_level[std::size_t(level)];
        rows += count_rows(model, model.index(row, 0, parent), level + 1, per_level);
    }
    return rows;
}

}  // namespace

// The custom page becomes the wizard's first page, with a blank one after it to move on to.
void PackagesTest::initTestCase() { keep_only_pages({PageId::PackagesCustom}, {PageId::PackagesCustomDefault}); }

void PackagesTest::readerBuildsTheTree_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // The fields are title, package, description and optionally an icon; leading spaces give the
    // depth. Games has an empty package field and so prints as "Games()".
    QTest::newRow("category with children")
        << QByteArray("Games\t\tVideo games.\tgames\n Chess\tchess\tBoard game.\n Go\tgo-game\tBoard game.\n"
                      "Docs\tdocs\tDocumentation.\n")
        << "Games()[Chess(chess) Go(go-game)] Docs(docs)";
    // The Chess line lacks a description and is dropped, but Go after it still lands under Games,
    // so a dropped line does not move the current position.
    QTest::newRow("two fields add no row and leave the cursor")
        << QByteArray("Games\t\tVideo games.\n Chess\tchess\n Go\tgo-game\tBoard game.\n") << "Games()[Go(go-game)]";
    // "A", "b" and "c" are three fields, yet the line is too short to be taken. The empty line
    // before Deep does not end the Top branch.
    QTest::newRow("short lines and empty lines")
        << QByteArray("\n\nA\tb\tc\nTop\ttop\tTop row.\n\n  Deep\tdeep\tTwo spaces.\n") << "Top(top)[Deep(deep)]";
    // Indented lines with no row above them have no parent to go to and are dropped.
    QTest::newRow("indented before the first top-level row")
        << QByteArray(" Lost\tlost\tGone.\n  Lost too\tlost2\tGone.\nFirst\tfirst\tKept.\n") << "First(first)";
    // D returns from depth 2 to the top, and B2 must then go under D, not under A.
    QTest::newRow("back up two levels")
        << QByteArray("A\ta\tRow a.\n B\tb\tRow b.\n  C\tc\tRow c.\nD\td\tRow d.\n B2\tb2\tRow b2.\n")
        << "A(a)[B(b)[C(c)]] D(d)[B2(b2)]";
    // Three spaces below A still make a direct child. Going from three spaces to one is then two
    // steps up from a row that is just one deep, so Mid stops at the top level.
    QTest::newRow("jump of several levels, then back beyond the top")
        << QByteArray("A\ta\tRow a.\n   Deep\tdeep\tRow.\n Mid\tmid\tRow.\n") << "A(a)[Deep(deep)] Mid(mid)";
    // The tab ends an empty title, so "Tabbed" is read as the package.
    QTest::newRow("leading tab is part of the title") << QByteArray("\tTabbed\tpkg\tDescription.\n") << "(Tabbed)";
    // The size is given because a plain C string would end at the NUL. The rest of that field,
    // "ed", is lost, while the package after the tab is still read.
    QTest::newRow("NUL ends a field") << QByteArray("Nam\0ed\tpkg\tDescription.\n", 24) << "Nam(pkg)";
}

void PackagesTest::readerBuildsTheTree()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    PkgTreeItem root(QStringLiteral("Root Item"), QStringLiteral("root"), QString(), QString());
    read_package_list(text, root);
    QCOMPARE(outline(root), expected);
}

void PackagesTest::shippedListRows()
{
    const PkgItemModel model;
    std::vector<int> per_level;
    // 11 top-level rows and 50 below them; the two entries in per_level also show that there is no
    // third level.
    QCOMPARE(count_rows(model, QModelIndex(), 0, per_level), 61);
    QCOMPARE(per_level, (std::vector<int>{11, 50}));
    QStringList top;
    for (int row = 0; row < model.rowCount(); ++row)
        top << model.index(row, 0).data().toString();
    QCOMPARE(top, QStringList({"Desktop Environments", "Documentation", "Games", "Graphical Login (SDDM)",
                               "Internet Software", "KDE Applications", "Multimedia Software",
                               "Office and Productivity Software", "Programming Environments", "Server Software",
                               "Window Managers"}));
}

void PackagesTest::shippedListSampleRows()
{
    const PkgItemModel model;
    const QModelIndex kde = find_row(model, QStringLiteral("KDE Applications"));
    QCOMPARE(kde.data(Qt::UserRole).toString(), QStringLiteral("kde"));
    QCOMPARE(kde.data(Qt::StatusTipRole).toString(),
             QStringLiteral("A variety of cohesive applications including a word processor, media player, and many "
                            "games."));
    QCOMPARE(model.rowCount(kde), 8);
    const QModelIndex theme = find_row(model, QStringLiteral("Default Theme"));
    QCOMPARE(theme.parent(), kde);
    QCOMPARE(theme.data(Qt::UserRole).toString(), QStringLiteral("tarvel-kde-theme"));
    QCOMPARE(theme.data(Qt::WhatsThisRole).toString(),
             QStringLiteral("The Tarvel KDE theme, including wallpapers and colour themes."));
    QCOMPARE(find_row(model, QStringLiteral("Netsurf Web browser")).data(Qt::StatusTipRole).toString(),
             QStringLiteral("Lightweight Web browser.  Does not include JavaScript support."));
    QCOMPARE(find_row(model, QStringLiteral("Python")).data(Qt::StatusTipRole).toString(),
             QStringLiteral("The Python programming language. (3.6)"));
    const QModelIndex desktops = find_row(model, QStringLiteral("Desktop Environments"));
    // A category may have a package of its own, as KDE does, or none, as here.
    QCOMPARE(desktops.data(Qt::UserRole).toString(), QString());
    QCOMPARE(model.rowCount(desktops), 4);
    QCOMPARE(find_row(model, QStringLiteral("i3")).data(Qt::UserRole).toString(), QStringLiteral("i3wm"));
}

void PackagesTest::rolesAndFlags()
{
    PkgTreeItem category(QStringLiteral("Games"), QString(), QStringLiteral("Video games."),
                         QStringLiteral("applications-games"));
    PkgTreeItem plain(QStringLiteral("VLC"), QStringLiteral("vlc"), QStringLiteral("Player."), QString());
    QCOMPARE(category.data(0, Qt::DisplayRole).toString(), QStringLiteral("Games"));
    QCOMPARE(category.data(0, Qt::WhatsThisRole).toString(), QStringLiteral("Video games."));
    // Only the type is checked, since whether an icon is found depends on the icon theme.
    QVERIFY(category.data(0, Qt::DecorationRole).canConvert<QIcon>());
    QVERIFY(!category.data(0, Qt::ToolTipRole).isValid());
    QVERIFY(!category.data(1, Qt::DisplayRole).isValid());
    // An empty package name is left out rather than returned as an empty string, which would
    // otherwise end up among the selected packages.
    QVERIFY(category.packages().isEmpty());
    QCOMPARE(plain.packages(), QStringList{"vlc"});
    // An item without a parent reports row 0.
    QCOMPARE(plain.row(), 0);
    QVERIFY(!plain.child(0));

    PkgItemModel model;
    const QModelIndex row = model.index(0, 0);
    QCOMPARE(model.flags(row),
             Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    QCOMPARE(model.columnCount(), 1);
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(model.rowCount(), 0).isValid());
    QVERIFY(!model.parent(row).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    // Roles other than the tick role are refused, and so is an invalid index; both return false.
    QVERIFY(!model.setData(row, Qt::Checked, Qt::EditRole));
    QVERIFY(!model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
}

void PackagesTest::tickingACategorySelectsAllItsPackages()
{
    selection.clear();
    PkgItemModel model(&selection);
    const QModelIndex kde = find_row(model, QStringLiteral("KDE Applications"));
    QCOMPARE(check_state(kde), Qt::Unchecked);
    QVERIFY(model.setData(kde, Qt::Checked, Qt::CheckStateRole));
    // The category's own package comes first, then those of its eight children in row order, nine
    // in all.
    QCOMPARE(selection, QStringList({"kde", "tarvel-kde-theme", "kde-education", "kde-games", "kde-graphics",
                                     "kde-multimedia", "kde-system", "user-manager", "kde-utilities"}));
    QCOMPARE(check_state(kde), Qt::Checked);
    for (int row = 0; row < model.rowCount(kde); ++row)
        QCOMPARE(check_state(model.index(row, 0, kde)), Qt::Checked);
}

void PackagesTest::tickingAddsDuplicatesUntickingRemovesAll()
{
    selection = QStringList{"kde-games"};
    PkgItemModel model(&selection);
    const QModelIndex kde = find_row(model, QStringLiteral("KDE Applications"));
    // One of the nine packages is already in the list, so the category shows as partly ticked.
    QCOMPARE(check_state(kde), Qt::PartiallyChecked);
    // Any state but Unchecked ticks the row. All nine packages are appended without looking for
    // those already there, so one plus nine makes ten, with kde-games twice.
    model.setData(kde, Qt::PartiallyChecked, Qt::CheckStateRole);
    QCOMPARE(selection.count(QStringLiteral("kde-games")), 2);
    QCOMPARE(selection.size(), 10);
    // Unticking has to remove every occurrence; a remaining duplicate would leave the category
    // partly ticked.
    model.setData(kde, Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(selection.isEmpty());
}

void PackagesTest::partialCategory()
{
    selection.clear();
    PkgItemModel model(&selection);
    const QModelIndex games = find_row(model, QStringLiteral("Games"));
    QCOMPARE(check_state(games), Qt::Unchecked);
    model.setData(games, Qt::Checked, Qt::CheckStateRole);
    // Games has no package itself, so its state comes from its five children alone.
    QCOMPARE(selection, QStringList({"mednaffe", "openttd", "torcs", "trigger-rally", "xmoto"}));
    QCOMPARE(check_state(games), Qt::Checked);
    model.setData(model.index(0, 0, games), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(check_state(games), Qt::PartiallyChecked);
    // With rows 0 to 3 unticked one package is left, and that is enough to keep the category
    // partly ticked.
    for (int row = 1; row < 4; ++row)
        model.setData(model.index(row, 0, games), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(check_state(games), Qt::PartiallyChecked);
    model.setData(model.index(4, 0, games), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(check_state(games), Qt::Unchecked);
    QVERIFY(selection.isEmpty());
}

void PackagesTest::tickAnnouncesTheRowItsChildrenAndAncestors()
{
    selection.clear();
    PkgItemModel model(&selection);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex kde = find_row(model, QStringLiteral("KDE Applications"));
    model.setData(kde, Qt::Checked, Qt::CheckStateRole);
    // One signal for the row itself and one range for its children, 0 to 7; a top-level row has no
    // ancestors to announce.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes[0][0].toModelIndex(), kde);
    QCOMPARE(changes[0][1].toModelIndex(), kde);
    // Naming the role tells views that nothing but the tick state has changed.
    QCOMPARE(changes[0][2].value<QVector<int>>(), QVector<int>{Qt::CheckStateRole});
    QCOMPARE(changes[1][0].toModelIndex(), model.index(0, 0, kde));
    QCOMPARE(changes[1][1].toModelIndex(), model.index(7, 0, kde));

    changes.clear();
    const QModelIndex games = model.index(2, 0, kde);
    model.setData(games, Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes[0][0].toModelIndex(), games);
    // A leaf has no children, so the second signal is for its parent, whose tick state is derived
    // from it and has just become partial.
    QCOMPARE(changes[1][0].toModelIndex(), kde);
}

void PackagesTest::withoutASelectionListNothingChanges()
{
    PkgItemModel model;
    const QModelIndex docs = find_row(model, QStringLiteral("Documentation"));
    // With no list to write to, the tick has no effect, and the row still reads as unticked.
    model.setData(docs, Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(check_state(docs), Qt::Unchecked);
    selection.clear();
    // The list can be set later; the model then works on it without being rebuilt.
    model.setSelectionList(&selection);
    model.setData(docs, Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(selection, QStringList{"docs"});
    QCOMPARE(check_state(docs), Qt::Checked);
}

void PackagesTest::customPageTexts()
{
    PkgCustomPage page;
    QCOMPARE(page.title(), QStringLiteral("Software Selection"));
    const QStringList texts = label_texts(page);
    QVERIFY(texts.contains(QStringLiteral("Choose the software you want to install on this computer.\n\nYou may "
                                          "select any category or software package to read a brief description "
                                          "of it.")));
    QVERIFY(texts.contains(QStringLiteral("Select an item to view its description.\n\n ")));
    QCOMPARE(page.findChild<QGroupBox*>()->title(), QStringLiteral("Description"));
    auto* view = page.findChild<QTreeView*>();
    QVERIFY(view->isHeaderHidden());
    QVERIFY(view->uniformRowHeights());
    QCOMPARE(view->model()->rowCount(), 11);
}

void PackagesTest::customPageDescriptionFollowsTheCurrentRow()
{
    PkgCustomPage page;
    auto* view = page.findChild<QTreeView*>();
    auto* description = page.findChild<QGroupBox*>()->findChild<QLabel*>();
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    view->setFocus();
    // Setting the current row is enough for the description; no tick is needed.
    view->setCurrentIndex(view->model()->index(0, 0));
    QCOMPARE(description->text(), QStringLiteral("X11-based desktop environments."));
    // The categories are collapsed, so the key goes on to Documentation and not to the first
    // desktop.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(description->text(), QStringLiteral("Install documentation for the software you select."));
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(description->text(), QStringLiteral("Video games for your Tarvel Linux computer."));

    // No current row: the description stays.
    view->setCurrentIndex(QModelIndex());
    QCOMPARE(description->text(), QStringLiteral("Video games for your Tarvel Linux computer."));
}

void PackagesTest::customPageTicksTheWizardsPackages()
{
    GaldrenWizard wizard;
    wizard.show();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesCustom));
    // Continue is enabled although nothing is ticked: choosing software is optional here.
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    auto* view = wizard.currentPage()->findChild<QTreeView*>();
    QAbstractItemModel* model = view->model();
    const QModelIndex docs = find_row(*model, QStringLiteral("Documentation"));
    QCOMPARE(check_state(docs), Qt::Unchecked);
    // visualRect may lie outside the viewport for a row that is not scrolled into view, and the
    // click would then miss.
    view->scrollTo(docs);
    const QRect box = view->visualRect(docs);
    // A click on the tick box (left of the icon and text) goes through the view to the model.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(box.left() + 8, box.center().y()));
    // The page gives its model the wizard's own list, so the click shows up in the answers at
    // once, before the page is left.
    QCOMPARE(wizard.answers().selected_packages, QStringList{"docs"});
    QCOMPARE(check_state(docs), Qt::Checked);

    wizard.next();
    QCOMPARE(wizard.currentId(), int(PageId::PackagesCustomDefault));
    // Leaving the page neither adds the packages again nor clears them.
    QCOMPARE(wizard.answers().selected_packages, QStringList{"docs"});
}

QTEST_MAIN(PackagesTest)
#include "wizard_system_packages_test.moc"
