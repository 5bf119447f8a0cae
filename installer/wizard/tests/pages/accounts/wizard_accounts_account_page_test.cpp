// The accounts page: texts, the four rows, completeness, reserved names and
// the renewal of the commit page.
#include "pages/accounts/account_page.h"
#include "pages/accounts/reserved_account_names.h"
#include "pages/accounts/user_account_widget.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/script_writer_registry.h"

#include "account_rows.h"
#include "modal_watch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Most tests work on a page of its own. The two that follow the commit page build a whole wizard,
// because the wizard holds the page that validatePage() replaces.
class AccountPageTest : public QObject {
    Q_OBJECT

private slots:
    void reservedNameTables();
    void textsAndRows();
    void freshPageIsIncompleteUntilTheAdminBoxIsCleared();
    void rowEditsReachTheCompleteness();
    void reservedNamesAreRefused_data();
    void reservedNamesAreRefused();
    void onlyTheFirstReservedRowIsReported();
    void everyContinueRenewsTheCommitPage();
    void aRefusedNameKeepsContinue();
};

namespace {

// Stands for the commit page, so that its renewal shows.
class StandInCommitPage : public QWizardPage {};

}  // namespace

void AccountPageTest::reservedNameTables()
{
    // The sizes are pinned, so adding or removing a reserved name means changing these numbers
    // too.
    QCOMPARE(reserved_users().size(), std::size_t(37));
    QCOMPARE(reserved_groups().size(), std::size_t(51));
    for (const char* name : {"root", "operator", "qmaill", "guest", "nobody"})
        QVERIFY2(reserved_users().count(name), name);
    // These names are in the group table alone, so a lookup in the user table would miss them.
    for (const char* name : {"sys", "wheel", "users", "readproc", "abuild", "nogroup"})
        QVERIFY2(reserved_groups().count(name) && !reserved_users().count(name), name);
    QVERIFY(is_reserved_account_name("cyrus"));
    QVERIFY(is_reserved_account_name("kvm"));
    // The comparison is case-sensitive, and an empty name is not reserved, so rows left blank do
    // not hold up the page.
    QVERIFY(!is_reserved_account_name("Root"));
    QVERIFY(!is_reserved_account_name("ada"));
    QVERIFY(!is_reserved_account_name(""));
}

void AccountPageTest::textsAndRows()
{
    AccountPage page;
    QCOMPARE(page.title(), QStringLiteral("User Accounts"));
    QLabel* label = page.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Enter the details of up to four people who will use this computer.  "
                                           "You can add more later with the User Manager.  "
                                           "For more information, consult the User's Handbook."));
    QVERIFY(label->wordWrap());
    QCOMPARE(page.account_widgets.size(), std::size_t(4));
    // Counting the child widgets as well shows that account_widgets lists every row on the page,
    // with no stray one outside it.
    QCOMPARE(page.findChildren<UserAccountWidget*>().size(), 4);
    QVERIFY(page.account_widgets[0]->isAdmin());
    for (std::size_t row = 1; row < 4; ++row)
        QVERIFY(!page.account_widgets[row]->isAdmin());
}

void AccountPageTest::freshPageIsIncompleteUntilTheAdminBoxIsCleared()
{
    AccountPage page;
    // The first row starts as administrator and its empty fields count as missing. Without that
    // mark an entirely blank page is complete, so the user may continue without any account.
    QVERIFY(!page.isComplete());
    QSignalSpy changes(&page, &QWizardPage::completeChanged);
    page.account_widgets[0]->setAdmin(false);
    // At least one signal is asked for; the exact number is checked in
    // rowEditsReachTheCompleteness.
    QVERIFY(changes.count() >= 1);
    QVERIFY(page.isComplete());
}

void AccountPageTest::rowEditsReachTheCompleteness()
{
    AccountPage page;
    // No passphrase is given here, so the names alone complete an administrator's row.
    fill_row(page.account_widgets[0], QStringLiteral("Ada Lovelace"), QStringLiteral("alovelace"));
    QVERIFY(page.isComplete());
    // A personal name without a user name in a later row spoils the page.
    fill_row(page.account_widgets[2], QStringLiteral("Grace"), QString());
    // The texts were set by the program and no signal was sent for them, so isComplete() has to
    // read the rows afresh at each call.
    QVERIFY(!page.isComplete());
    // Created after the edits, so that it counts the signals of setAdmin() alone. Row 3 starts
    // without the administrator mark; setting a mark it already had would not change the box and
    // would give one signal fewer.
    QSignalSpy changes(&page, &QWizardPage::completeChanged);
    page.account_widgets[3]->setAdmin(true);
    QCOMPARE(changes.count(), 2);  // the box's change and setAdmin itself
}

void AccountPageTest::reservedNamesAreRefused_data()
{
    QTest::addColumn<QString>("user_name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("reserved user root") << "root" << false;
    QTest::newRow("reserved user nobody") << "nobody" << false;
    QTest::newRow("reserved group wheel") << "wheel" << false;
    QTest::newRow("reserved group users") << "users" << false;
    QTest::newRow("reserved group sys") << "sys" << false;
    // Differs from a refused name by its capital letter alone.
    QTest::newRow("other case") << "Root" << true;
    QTest::newRow("ordinary") << "alovelace" << true;
}

void AccountPageTest::reservedNamesAreRefused()
{
    QFETCH(QString, user_name);
    QFETCH(bool, accepted);
    AccountPage page;
    fill_row(page.account_widgets[0], QStringLiteral("Someone"), user_name);
    SeenMessage seen;
    // The message box blocks validatePage() until it is closed, so the closing is arranged
    // beforehand. Accepted names open no box and need no handler. The handler keeps a reference to
    // seen, which must therefore outlive the call.
    if (!accepted)
        close_next_message(seen);
    QCOMPARE(page.validatePage(), accepted);
    QCOMPARE(seen.count, accepted ? 0 : 1);
    if (accepted)
        return;
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.parent, &page);
    QCOMPARE(seen.title, QStringLiteral("Invalid Username"));
    QCOMPARE(seen.text, QStringLiteral("The username you have chosen (%1) is reserved by the system.  "
                                       "Choose a different username.")
                            .arg(user_name));
}

void AccountPageTest::onlyTheFirstReservedRowIsReported()
{
    AccountPage page;
    // Row 0 is acceptable, row 1 is reserved, row 2 stays blank and row 3 is reserved too: the
    // check must pass over row 0, report adm and stop before mail.
    fill_row(page.account_widgets[0], QStringLiteral("Ada"), QStringLiteral("ada"));
    fill_row(page.account_widgets[1], QStringLiteral("Admin"), QStringLiteral("adm"));
    fill_row(page.account_widgets[3], QStringLiteral("Mail"), QStringLiteral("mail"));
    SeenMessage seen;
    close_next_message(seen);
    QVERIFY(!page.validatePage());
    QCOMPARE(seen.count, 1);
    QVERIFY(seen.text.contains(QStringLiteral("(adm)")));
    // A second box would have been recorded by now.
    QTest::qWait(50);
    QCOMPARE(seen.count, 1);
}

void AccountPageTest::everyContinueRenewsTheCommitPage()
{
    galdren::register_page(PageId::Commit, []() -> QWizardPage* { return new StandInCommitPage; });
    GaldrenWizard wizard;
    auto* page = dynamic_cast<AccountPage*>(wizard.page(int(PageId::Accounts)));
    QVERIFY(page);
    // Kept as an address to compare with; the renewal may delete the page, so it must not be used
    // as an object after validatePage().
    QWizardPage* first = wizard.page(int(PageId::Commit));
    QVERIFY(first);

    fill_row(page->account_widgets[0], QStringLiteral("Ada"), QStringLiteral("ada"));
    QVERIFY(page->validatePage());
    QWizardPage* second = wizard.page(int(PageId::Commit));
    QVERIFY(second && second != first);
    QVERIFY(dynamic_cast<StandInCommitPage*>(second));

    fill_row(page->account_widgets[0], QStringLiteral("Ada"), QStringLiteral("root"));
    SeenMessage seen;
    close_next_message(seen);
    QVERIFY(!page->validatePage());
    QCOMPARE(seen.count, 1);
    // The renewal does not depend on the outcome: a refused name replaces the commit page as well.
    QVERIFY(wizard.page(int(PageId::Commit)) != second);
}

void AccountPageTest::aRefusedNameKeepsContinue()
{
    // Registrations last for the whole program. Repeating this one lets the test run without the
    // previous one.
    galdren::register_page(PageId::Commit, []() -> QWizardPage* { return new StandInCommitPage; });
    // Static, because the writer below has no captures and could not reach a local variable.
    static int script_writes = 0;
    // Counts each call and reports failure, so a script written by mistake would show in
    // script_writes.
    galdren::register_script_writer([](GaldrenWizard&) { return ++script_writes, false; });
    GaldrenWizard wizard;
    // Starting here makes the commit page the next one, without filling in the pages before it.
    wizard.setStartId(int(PageId::Accounts));
    wizard.show();
    auto* page = dynamic_cast<AccountPage*>(wizard.currentPage());
    QVERIFY(page);
    fill_row(page->account_widgets[0], QStringLiteral("Wheel"), QStringLiteral("wheel"), QStringLiteral("secret"));
    emit page->completeChanged();  // texts set by the program announce nothing

    SeenMessage seen;
    close_next_message(seen);
    // A click on a disabled button does nothing, so the completeChanged() above is needed for the
    // wizard to enable Continue. The click then runs validatePage(), which refuses wheel.
    wizard.button(QWizard::NextButton)->click();
    QCOMPARE(seen.count, 1);
    QCOMPARE(wizard.currentId(), int(PageId::Accounts));
    // The renewed commit page is still the one after this page.
    QVERIFY(wizard.button(QWizard::NextButton)->isVisible());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    // A wizard that found no page after this one would take it for the last and offer Finish in
    // place of Continue.
    QVERIFY(!wizard.button(QWizard::FinishButton)->isVisible());
    QCOMPARE(wizard.button(QWizard::NextButton)->text(), QStringLiteral("Co&ntinue > (F8)"));
    // The install key must not reach the script writer from this page, even after the commit page
    // was replaced.
    QTest::keyClick(&wizard, Qt::Key_F10);
    QCOMPARE(script_writes, 0);

    // The same page and wizard go on once the name is corrected, so a refusal leaves nothing
    // behind that blocks the way; Finish appears with the commit page.
    fill_row(page->account_widgets[0], QStringLiteral("Ada"), QStringLiteral("ada"), QStringLiteral("secret"));
    emit page->completeChanged();
    wizard.button(QWizard::NextButton)->click();
    QCOMPARE(wizard.currentId(), int(PageId::Commit));
    QVERIFY(wizard.button(QWizard::FinishButton)->isVisible());
}

QTEST_MAIN(AccountPageTest)
#include "wizard_accounts_account_page_test.moc"
