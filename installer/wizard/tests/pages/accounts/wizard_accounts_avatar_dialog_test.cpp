// The avatar picker over "/usr/share/user-manager/avatars" (on a private
// tmpfs in this test): what it lists, what it returns, and the row's avatar.
#include "pages/accounts/account_page.h"
#include "pages/accounts/avatar_dialog.h"
#include "pages/accounts/user_account_widget.h"

#include "galdren_wizard/galdren_wizard.h"

#include "account_rows.h"
#include "modal_watch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSet>
#include <QtTest>

// initTestCase() builds one picture tree for the slots after it. Qt Test runs the slots in the
// order of their declaration, and the last one deletes the tree, so a new slot that needs pictures
// must stand before it.
class AvatarDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listsEveryVisibleFileBelowTheDirectory();
    void selectionKeepsTheLastSelectedPath();
    void chosenPictureBecomesTheRowsAvatar();
    void theAvatarIsWrittenToTheScript();
    void missingDirectoryGivesAnEmptyList();
};

namespace {

// AvatarDialog is built without a path, so the test files have to stand at this fixed place for
// the dialog to find them.
const QString avatars = QStringLiteral("/usr/share/user-manager/avatars");

void write_picture(const QString& path)
{
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(path, "PNG"));
}

// An item carries its path in the tool tip. A caption would add an entry that starts with "text:"
// and so make the set differ from the expected paths. The order of the list does not matter.
QSet<QString> listed_paths(const QListWidget& list)
{
    QSet<QString> paths;
    for (int row = 0; row < list.count(); ++row) {
        paths.insert(list.item(row)->toolTip());
        if (!list.item(row)->text().isEmpty())
            paths.insert(QStringLiteral("text:") + list.item(row)->text());
    }
    return paths;
}

// Selects the picture at `path` in the next avatar dialog and chooses it.
void choose_in_next_dialog(const QString& path)
{
    // The handler runs after this function has returned, so it holds its own copy of the path.
    on_next_modal([path](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->toolTip() == path);
        QVERIFY(click_button(modal, QStringLiteral("Choose")));
    });
}

}  // namespace

void AvatarDialogTest::initTestCase()
{
    // The slots write and delete files here, so a directory with anything in it stops the run
    // before the first test.
    QVERIFY2(QDir(QStringLiteral("/usr/share/user-manager")).isEmpty(),
             "run inside private-mounts with a tmpfs over /usr/share/user-manager");
    QVERIFY(QDir(avatars).mkpath(QStringLiteral("animals/cats")));
    write_picture(avatars + QStringLiteral("/sun.png"));
    write_picture(avatars + QStringLiteral("/animals/cats/tabby.png"));
    write_picture(avatars + QStringLiteral("/.hidden.png"));
    // Listed although it is no picture: the dialog goes by visibility, not by type, and such an
    // entry has no icon.
    QFile notes(avatars + QStringLiteral("/animals/README"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture\n");
    notes.close();
    // A link to a directory elsewhere is not followed.
    QVERIFY(QDir().mkpath(avatars + QStringLiteral("/../linked-away")));
    // This directory lies beside the avatars, so far.png could be listed only through the link
    // made on the next line.
    write_picture(avatars + QStringLiteral("/../linked-away/far.png"));
    QVERIFY(QFile::link(avatars + QStringLiteral("/../linked-away"), avatars + QStringLiteral("/elsewhere")));
}

void AvatarDialogTest::listsEveryVisibleFileBelowTheDirectory()
{
    AvatarDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose Avatar"));
    auto* list = dialog.findChild<QListWidget*>();
    QVERIFY(list);
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->gridSize(), QSize(52, 52));
    QCOMPARE(list->iconSize(), QSize(48, 48));
    const QSet<QString> expected{avatars + QStringLiteral("/sun.png"),
                                 avatars + QStringLiteral("/animals/cats/tabby.png"),
                                 avatars + QStringLiteral("/animals/README")};
    QCOMPARE(listed_paths(*list), expected);
    for (int row = 0; row < list->count(); ++row) {
        const bool picture = list->item(row)->toolTip().endsWith(QLatin1String(".png"));
        QCOMPARE(list->item(row)->icon().isNull(), !picture);
    }
    QVERIFY(dialog.selectedAvatar().isEmpty());
}

void AvatarDialogTest::selectionKeepsTheLastSelectedPath()
{
    AvatarDialog dialog;
    auto* list = dialog.findChild<QListWidget*>();
    QListWidgetItem* item = list->item(0);
    item->setSelected(true);
    QCOMPARE(dialog.selectedAvatar(), item->toolTip());
    // Emptying the selection does not empty the answer: the path stays, and it is still there
    // after Choose.
    list->clearSelection();
    QCOMPARE(dialog.selectedAvatar(), item->toolTip());
    on_next_modal([](QWidget* modal) { QVERIFY(click_button(modal, QStringLiteral("Choose"))); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedAvatar(), item->toolTip());
}

void AvatarDialogTest::chosenPictureBecomesTheRowsAvatar()
{
    UserAccountWidget row;
    auto* button = row.findChild<QPushButton*>();
    const QString sun = avatars + QStringLiteral("/sun.png");
    choose_in_next_dialog(sun);
    button->click();
    QCOMPARE(row.avatar(), sun);
    QVERIFY(!button->icon().isNull());

    // Cancelling after a choice keeps the earlier path instead of emptying it.
    on_next_modal([](QWidget* modal) { QVERIFY(click_button(modal, QStringLiteral("Cancel"))); });
    button->click();
    QCOMPARE(row.avatar(), sun);
}

void AvatarDialogTest::theAvatarIsWrittenToTheScript()
{
    // With this PATH a program started by its bare name is not found. The setting holds for the
    // whole process and is not put back, so the slot after this one runs with it too.
    qputenv("PATH", "/nonexistent");
    GaldrenWizard wizard;
    UserAccountWidget* row = dynamic_cast<AccountPage*>(wizard.page(int(PageId::Accounts)))->account_widgets[0];
    fill_row(row, QStringLiteral("Ada"), QStringLiteral("ada"));
    QVERIFY(!wizard.composeScript().contains(QStringLiteral("usericon")));

    const QString tabby = avatars + QStringLiteral("/animals/cats/tabby.png");
    choose_in_next_dialog(tabby);
    row->findChild<QPushButton*>()->click();
    // The leading line feed makes sure that the entry starts a line, and endsWith() that it is the
    // last one, with no line feed after it.
    QVERIFY(wizard.composeScript().endsWith(QStringLiteral("\nusericon ada ") + tabby));
}

void AvatarDialogTest::missingDirectoryGivesAnEmptyList()
{
    QVERIFY(QDir(avatars).removeRecursively());
    AvatarDialog dialog;
    QCOMPARE(dialog.findChild<QListWidget*>()->count(), 0);
}

QTEST_MAIN(AvatarDialogTest)
#include "wizard_accounts_avatar_dialog_test.moc"
