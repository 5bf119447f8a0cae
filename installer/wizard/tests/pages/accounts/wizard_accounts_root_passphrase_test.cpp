// The root passphrase page: texts, the completeness rule, the field and the
// show/hide actions.
#include "pages/accounts/root_passphrase_page.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWizard>
#include <QtTest>

// Exercises RootPassphrasePage through its public interface and its child widgets, so the tests
// depend on what the page shows and emits and not on its private members. Each test, and each row
// of completeness_data, builds its own page, which means that no text or echo mode carries over.
// edits_of and visibility_action turn a page into the widgets that the tests type into and
// trigger. One test puts the page into a QWizard, because a registered field can be read only
// through the wizard.
class RootPassphrasePageTest : public QObject {
    Q_OBJECT

private slots:
    void textsAndMaskedEdits();
    void completeness_data();
    void completeness();
    void changingTheFirstEditAfterAMatchDisablesContinue();
    void fieldHoldsThePassphraseAsTyped();
    void showingOneEditLeavesTheOtherMasked();
};

namespace {

// Borrowed pointers: the page owns both edits, so an Edits must not outlive the page it came from.
struct Edits {
    QLineEdit* passphrase;
    QLineEdit* confirmation;
};

// Tells the edits apart only by their order among the page's children. Creating or parenting them
// the other way round would swap the two roles in the tests here.
Edits edits_of(const RootPassphrasePage& page)
{
    const auto edits = page.findChildren<QLineEdit*>();
    return {edits.at(0), edits.at(1)};
}

// Takes the first action as the show/hide toggle. Null stands for an edit without actions, which
// textsAndMaskedEdits checks before using the result.
QAction* visibility_action(QLineEdit* edit)
{
    const auto actions = edit->actions();
    return actions.isEmpty() ? nullptr : actions.front();
}

}  // namespace

void RootPassphrasePageTest::textsAndMaskedEdits()
{
    RootPassphrasePage page;
    QCOMPARE(page.title(), QStringLiteral("Set Root Passphrase"));
    const auto labels = page.findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* label : labels)
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("You need to set a root passphrase for this computer.\n\n"
                                          "The root passphrase is used for system administration and recovery.  Be "
                                          "sure to write it down and keep it in a safe place.\n\n"
                                          "The root passphrase must be at least 8 characters long, and can contain any "
                                          "mixture of letters, numbers, and symbols.")));
    // text() returns the label with its ampersand, so this also pins the keyboard shortcut letter.
    QVERIFY(texts.contains(QStringLiteral("&Passphrase:")));
    QVERIFY(texts.contains(QStringLiteral("&Confirm Passphrase:")));

    const Edits edits = edits_of(page);
    QCOMPARE(edits.passphrase->echoMode(), QLineEdit::Password);
    QCOMPARE(edits.confirmation->echoMode(), QLineEdit::Password);
    QCOMPARE(edits.passphrase->whatsThis(), QStringLiteral("Enter your desired root passphrase here."));
    QCOMPARE(edits.confirmation->whatsThis(),
             QStringLiteral("Confirm your desired root passphrase by typing it again here."));
    // The action's data says what the next trigger will do: true while the text is masked, false
    // once it is shown.
    for (QLineEdit* edit : {edits.passphrase, edits.confirmation}) {
        QAction* action = visibility_action(edit);
        QVERIFY(action);
        QCOMPARE(action->toolTip(), QStringLiteral("Show the passphrase"));
        QCOMPARE(action->data(), QVariant(true));
    }
    QVERIFY(!page.isComplete());
}

// The rows describe one rule: both texts are equal, compared with case, and at least eight UTF-16
// code units long. Neither trimming nor a required mix of characters is part of it.
void RootPassphrasePageTest::completeness_data()
{
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("complete");
    QTest::newRow("both empty") << QString() << QString() << false;
    QTest::newRow("seven characters") << "abcdefg"
                                      << "abcdefg" << false;
    QTest::newRow("eight characters") << "abcdefgh"
                                      << "abcdefgh" << true;
    QTest::newRow("one letter differs in case") << "abcdefgh"
                                                << "abcdefgH" << false;
    QTest::newRow("confirmation missing") << "abcdefgh" << QString() << false;
    QTest::newRow("only spaces") << "        "
                                 << "        " << true;
    QTest::newRow("only symbols") << "!@#$%^&*()"
                                  << "!@#$%^&*()" << true;
    // Four characters outside the basic plane are eight UTF-16 code units.
    const QString astral = QString::fromUtf8("\U0001F600\U0001F601\U0001F602\U0001F603");
    QTest::newRow("four astral characters") << astral << astral << true;
    // Three surrogate pairs and one letter make 3 * 2 + 1 = 7 code units, one below the limit.
    const QString three_astral = QString::fromUtf8("\U0001F600\U0001F601\U0001F602a");
    QTest::newRow("seven code units") << three_astral << three_astral << false;
}

void RootPassphrasePageTest::completeness()
{
    QFETCH(QString, passphrase);
    QFETCH(QString, confirmation);
    QFETCH(bool, complete);
    RootPassphrasePage page;
    const Edits edits = edits_of(page);
    // The spy has to exist before the first setText, or the signal from that call would be missed.
    QSignalSpy changes(&page, &QWizardPage::completeChanged);
    edits.passphrase->setText(passphrase);
    edits.confirmation->setText(confirmation);
    QCOMPARE(page.isComplete(), complete);
    // For "abcdefg" the result stays false throughout, yet at least one signal is expected: the
    // page announces edits and not just changes of the result.
    QVERIFY(changes.count() >= (passphrase.isEmpty() ? 0 : 1));
}

void RootPassphrasePageTest::changingTheFirstEditAfterAMatchDisablesContinue()
{
    RootPassphrasePage page;
    const Edits edits = edits_of(page);
    QTest::keyClicks(edits.passphrase, QStringLiteral("correct horse"));
    QTest::keyClicks(edits.confirmation, QStringLiteral("correct horse"));
    QVERIFY(page.isComplete());
    // Created after the match, so the count covers the single key typed next and none of the
    // earlier ones.
    QSignalSpy changes(&page, &QWizardPage::completeChanged);
    QTest::keyClicks(edits.passphrase, QStringLiteral("!"));
    QCOMPARE(changes.count(), 1);
    QVERIFY(!page.isComplete());
    // Both edits now hold "correct horse!", so the match is restored from the other side.
    QTest::keyClicks(edits.confirmation, QStringLiteral("!"));
    QVERIFY(page.isComplete());
}

void RootPassphrasePageTest::fieldHoldsThePassphraseAsTyped()
{
    QWizard wizard;
    auto* page = new RootPassphrasePage;
    // The wizard takes ownership of the page, and the page's fields become readable through it
    // from here on.
    wizard.setPage(21, page);
    // Two spaces at either end would disappear if the field trimmed its value.
    edits_of(*page).passphrase->setText(QStringLiteral("  spaced out  "));
    QCOMPARE(wizard.field(QStringLiteral("rootpw")).toString(), QStringLiteral("  spaced out  "));
}

void RootPassphrasePageTest::showingOneEditLeavesTheOtherMasked()
{
    RootPassphrasePage page;
    const Edits edits = edits_of(page);
    edits.passphrase->setText(QStringLiteral("abcdefgh"));
    edits.confirmation->setText(QStringLiteral("abcdefgh"));
    QAction* show = visibility_action(edits.passphrase);

    show->trigger();
    QCOMPARE(edits.passphrase->echoMode(), QLineEdit::Normal);
    QCOMPARE(edits.confirmation->echoMode(), QLineEdit::Password);
    QCOMPARE(show->toolTip(), QStringLiteral("Hide the passphrase"));
    QCOMPARE(show->data(), QVariant(false));

    show->trigger();
    QCOMPARE(edits.passphrase->echoMode(), QLineEdit::Password);
    QCOMPARE(show->toolTip(), QStringLiteral("Show the passphrase"));
    QCOMPARE(show->data(), QVariant(true));
    // Switching the echo mode back and forth must leave the text, and with it the completeness,
    // untouched.
    QCOMPARE(edits.passphrase->text(), QStringLiteral("abcdefgh"));
    QVERIFY(page.isComplete());

    // The same independence seen from the confirmation edit: the first edit stays masked this
    // time.
    visibility_action(edits.confirmation)->trigger();
    QCOMPARE(edits.confirmation->echoMode(), QLineEdit::Normal);
    QCOMPARE(edits.passphrase->echoMode(), QLineEdit::Password);
}

// Supplies a main() with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(RootPassphrasePageTest)
#include "wizard_accounts_root_passphrase_test.moc"
