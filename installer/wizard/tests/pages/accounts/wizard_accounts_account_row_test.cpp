// One user account row: texts, the user name proposal, the row rule, the
// validity signal and the avatar choice.
#include "pages/accounts/avatar_dialog.h"
#include "pages/accounts/user_account_widget.h"
#include "pages/accounts/user_name_proposal.h"

#include "account_rows.h"
#include "modal_watch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The slots share no fields, and each one that needs a row builds its own, so they can run in any
// order.
class AccountRowTest : public QObject {
    Q_OBJECT

private slots:
    void texts();
    void proposal_data();
    void proposal();
    void typingThePersonalNameProposesAUserName();
    void aTypedUserNameRefusesWhiteSpace();
    void aTypedUserNameIsKept();
    void rowRule_data();
    void rowRule();
    void everyEditSignalsValidity();
    void chooseWithoutSelectionClearsTheAvatar();
    void cancelChangesNothing();
};

namespace {

// The row owns these child widgets, so the pointers must not outlive the UserAccountWidget they
// were taken from, and nothing here may delete them.
struct RowParts {
    QLineEdit* user_name;
    QLineEdit* personal_name;
    QLineEdit* passphrase;
    QCheckBox* admin;
    QPushButton* avatar;
};

// The edits are looked up by name, but the tick box and the button by type alone: findChild()
// returns the first match, or null when there is none.
RowParts parts_of(const UserAccountWidget& row)
{
    return {row_edit(row, QStringLiteral("Username")), row_edit(row, QStringLiteral("Personal Name")),
            row_edit(row, QStringLiteral("Passphrase")), row.findChild<QCheckBox*>(), row.findChild<QPushButton*>()};
}

}  // namespace

void AccountRowTest::texts()
{
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    // A failed lookup ends the test here; the comparisons below would otherwise go through a null
    // pointer.
    QVERIFY(parts.user_name && parts.personal_name && parts.passphrase && parts.admin && parts.avatar);
    QCOMPARE(parts.personal_name->toolTip(), QStringLiteral("Used to address this user"));
    QCOMPARE(parts.personal_name->whatsThis(),
             QStringLiteral("This name will be used to address this user.  It may be their real name, or a nickname."));
    // Measured against a fresh QLineEdit, so the check follows the font of the machine: with a
    // default of 9 points the row must use 11.
    QCOMPARE(parts.personal_name->font().pointSize(), QLineEdit().font().pointSize() + 2);
    QCOMPARE(parts.user_name->maxLength(), 32);
    QCOMPARE(parts.user_name->toolTip(), QStringLiteral("Used to identify this user; letters and numbers only"));
    QCOMPARE(parts.user_name->whatsThis(), QStringLiteral("This name will be used to identify this user to the "
                                                          "computer.  It must contain only letters and numbers."));
    QCOMPARE(parts.passphrase->echoMode(), QLineEdit::Password);
    QCOMPARE(parts.passphrase->toolTip(), QStringLiteral("This user's passphrase"));
    QCOMPARE(parts.passphrase->whatsThis(), QStringLiteral("The passphrase will be used to log in to the computer."));
    QCOMPARE(parts.passphrase->actions().size(), 1);
    QCOMPARE(parts.passphrase->actions().front()->toolTip(), QStringLiteral("Show the passphrase"));
    QCOMPARE(parts.admin->text(), QStringLiteral("Admin"));
    QCOMPARE(parts.admin->toolTip(), QStringLiteral("Allows this user to perform administrative tasks"));
    QCOMPARE(parts.admin->whatsThis(),
             QStringLiteral("If ticked, allows this user to perform administrative tasks on the computer."));
    QCOMPARE(parts.avatar->toolTip(), QStringLiteral("Change this user's avatar"));
    QCOMPARE(parts.avatar->whatsThis(),
             QStringLiteral("Allows you to choose the user's avatar, which will be shown on the log in screen."));
    QCOMPARE(parts.avatar->iconSize(), QSize(32, 32));
    QVERIFY(!row.isAdmin());
    QVERIFY(row.avatar().isEmpty());
}

// Each word but the last gives its first letter, the last stays whole, and the result is lower
// case: "Red Green Blue" gives r, g and blue. A single word is also the last one, so "Alice" gives
// "alice".
void AccountRowTest::proposal_data()
{
    QTest::addColumn<QString>("personal_name");
    QTest::addColumn<QString>("user_name");
    QTest::newRow("three words") << "Red Green Blue"
                                 << "rgblue";
    QTest::newRow("one word with spaces around") << "  Alice  "
                                                 << "alice";
    QTest::newRow("only spaces") << "    "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("double spaces between words") << "Ada  King"
                                                 << "aking";
    // The decomposed e and acute accent compose into one letter.
    QTest::newRow("accented last word") << QString::fromUtf8("Jos\xc3\xa9 Gonza\xcc\x81lez")
                                        << QString::fromUtf8("jgonz\xc3\xa1lez");
    QTest::newRow("compatibility form") << QString::fromUtf8("\xef\xbc\xa1nna") << "anna";
    QTest::newRow("cut to 32") << QString(40, QLatin1Char('x')) << QString(32, QLatin1Char('x'));
    // Only spaces part words; other white space and control characters go.
    QTest::newRow("pasted line breaks and a tab") << "Line One\r\nthird\tTab"
                                                  << "lonethirdtab";
    // The literal is split because a hex escape takes in every hex digit after it, and A, d and a
    // are all hex digits. With the control characters gone, "Ada King" is left.
    QTest::newRow("control characters") << "\x01"
                                           "Ada\x7f \x1b"
                                           "King"
                                        << "aking";
    // The two characters fare differently. The line separator is dropped without parting the
    // words, which leaves "AdaKing"; the ideographic space counts as a space. So a and byron make
    // "abyron"; had both parted words, it would be "akbyron".
    QTest::newRow("line separator and ideographic space") << QString::fromUtf8("Ada\xe2\x80\xa8King\xe3\x80\x80"
                                                                               "Byron")
                                                          << "abyron";
    QTest::newRow("no-break space") << QString::fromUtf8("Ada\xc2\xa0King") << "aking";
    QTest::newRow("accents stay beside a tab")
        << QString::fromUtf8("Jos\xc3\xa9\tG\xc3\xb3mez") << QString::fromUtf8("jos\xc3\xa9g\xc3\xb3mez");
}

void AccountRowTest::proposal()
{
    QFETCH(QString, personal_name);
    QFETCH(QString, user_name);
    QCOMPARE(propose_user_name(personal_name), user_name);
}

void AccountRowTest::typingThePersonalNameProposesAUserName()
{
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    // Key clicks count as edits by the user, which setText() does not. The proposal has to follow
    // the typing to its end, since "Red" alone would give "red".
    QTest::keyClicks(parts.personal_name, QStringLiteral("Red Green Blue"));
    QCOMPARE(row.userName(), QStringLiteral("rgblue"));
    QCOMPARE(row.personalName(), QStringLiteral("Red Green Blue"));
    QVERIFY(row.isValid());
}

void AccountRowTest::aTypedUserNameRefusesWhiteSpace()
{
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    QTest::keyClicks(parts.user_name, QStringLiteral("ada love\tlace"));
    QCOMPARE(row.userName(), QStringLiteral("adalovelace"));
    parts.user_name->selectAll();
    // The pasted text is refused as a whole: the selected name stays, where dropping just the line
    // break would give "adaroot".
    parts.user_name->insert(QStringLiteral("ada\r\nroot"));  // a paste
    QCOMPARE(row.userName(), QStringLiteral("adalovelace"));
}

void AccountRowTest::aTypedUserNameIsKept()
{
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    // "Ada" first fills in the proposal "ada", and the typed x goes after it. From then on the
    // name belongs to the user: "Ada Lovelace" would propose "alovelace", but "adax" stays.
    QTest::keyClicks(parts.personal_name, QStringLiteral("Ada"));
    QTest::keyClicks(parts.user_name, QStringLiteral("x"));
    QCOMPARE(row.userName(), QStringLiteral("adax"));
    QTest::keyClicks(parts.personal_name, QStringLiteral(" Lovelace"));
    QCOMPARE(row.userName(), QStringLiteral("adax"));
    // Clearing the user name does not bring the proposal back.
    parts.user_name->selectAll();
    // Deleting is an edit too, so the empty name is kept, and a personal name without a user name
    // is not valid.
    QTest::keyClick(parts.user_name, Qt::Key_Delete);
    QTest::keyClicks(parts.personal_name, QStringLiteral("s"));
    QCOMPARE(row.userName(), QString());
    QVERIFY(!row.isValid());
}

// A row is valid when both names are blank or both are filled in. The passphrase may be left out,
// but a passphrase or an administrator tick on a row without names makes it invalid, while a
// wholly blank row passes.
void AccountRowTest::rowRule_data()
{
    QTest::addColumn<QString>("personal_name");
    QTest::addColumn<QString>("user_name");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("valid");
    QTest::newRow("blank") << ""
                           << ""
                           << "" << false << true;
    QTest::newRow("blank administrator") << ""
                                         << ""
                                         << "" << true << false;
    QTest::newRow("names without passphrase") << "Ada"
                                              << "ada"
                                              << "" << false << true;
    QTest::newRow("everything") << "Ada"
                                << "ada"
                                << "secret" << true << true;
    QTest::newRow("passphrase only") << ""
                                     << ""
                                     << "secret" << false << false;
    QTest::newRow("personal name only") << "Ada"
                                        << ""
                                        << "" << false << false;
    QTest::newRow("user name only") << ""
                                    << "ada"
                                    << "" << false << false;
}

void AccountRowTest::rowRule()
{
    QFETCH(QString, personal_name);
    QFETCH(QString, user_name);
    QFETCH(QString, passphrase);
    QFETCH(bool, admin);
    QFETCH(bool, valid);
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    parts.personal_name->setText(personal_name);
    parts.user_name->setText(user_name);
    parts.passphrase->setText(passphrase);
    row.setAdmin(admin);
    QCOMPARE(row.isAdmin(), admin);
    QCOMPARE(row.isValid(), valid);
}

void AccountRowTest::everyEditSignalsValidity()
{
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    QSignalSpy validity(&row, &UserAccountWidget::validityChanged);
    // Unlike setText() on an edit, setAdmin() must signal even though the program calls it. The
    // number of signals is left open here, while the click below must give exactly one.
    row.setAdmin(true);
    QVERIFY(validity.count() >= 1);
    QVERIFY(!row.isValid());
    validity.clear();
    parts.admin->click();
    QCOMPARE(validity.count(), 1);
    QVERIFY(row.isValid());

    // One keystroke must give one signal. This also covers the personal name, where the letter
    // fills in the proposed user name as well: that second change must not signal on its own.
    for (QLineEdit* edit : {parts.personal_name, parts.user_name, parts.passphrase}) {
        validity.clear();
        QTest::keyClicks(edit, QStringLiteral("a"));
        QCOMPARE(validity.count(), 1);
    }
    // Text set by the program is no user edit.
    validity.clear();
    parts.passphrase->setText(QStringLiteral("b"));
    QCOMPARE(validity.count(), 0);
    QCOMPARE(row.passphrase(), QStringLiteral("b"));
}

void AccountRowTest::chooseWithoutSelectionClearsTheAvatar()
{
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    QString title;
    // Registered before the click, because the dialog is modal and has to be answered while the
    // click is still being handled. The title starts empty, so the comparison below also shows
    // that the handler has run.
    on_next_modal([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        QVERIFY(click_button(dialog, QStringLiteral("Choose")));
    });
    parts.avatar->click();
    QCOMPARE(title, QStringLiteral("Choose Avatar"));
    // Choose without a selection is still an acceptance: the row's path is empty and the button is
    // left without an icon.
    QCOMPARE(row.avatar(), QString());
    QVERIFY(parts.avatar->icon().isNull());
}

void AccountRowTest::cancelChangesNothing()
{
    UserAccountWidget row;
    const RowParts parts = parts_of(row);
    // QIcon has no comparison operator. Copies share a cache key, so an equal key means that the
    // button's icon was not replaced.
    const qint64 icon_before = parts.avatar->icon().cacheKey();
    on_next_modal([](QWidget* dialog) { QVERIFY(click_button(dialog, QStringLiteral("Cancel"))); });
    parts.avatar->click();
    QCOMPARE(row.avatar(), QString());
    QCOMPARE(parts.avatar->icon().cacheKey(), icon_before);
}

QTEST_MAIN(AccountRowTest)
#include "wizard_accounts_account_row_test.moc"
