// On an X server without a window manager, nobody hands the keyboard back to
// the wizard when a dialog closes: the wizard does, after every dialog.
#include "galdren_wizard/galdren_wizard.h"

#include "modal_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>

#include <functional>

using Action = std::function<void(GaldrenWizard&)>;
// QTest columns store their values as QVariant, which needs std::function declared as a metatype.
Q_DECLARE_METATYPE(Action)

class DialogFocusTest : public QObject {
    Q_OBJECT

private slots:
    void keyboardComesBackAfterADialog_data();
    void keyboardComesBackAfterADialog();
};

namespace {

Galdren::Plattor::Disk disk_with_contents()
{
    Galdren::Plattor::Disk disk;
    disk.model = "ATA Sample Disk";
    disk.name = "sda";
    disk.node = "/dev/sda";
    disk.has_label = true;
    disk.total_size = 476940;
    return disk;
}

// The text is compared in full, including the mnemonic ampersand; null when no button has it.
QRadioButton* option(QWidget* page, const QString& text)
{
    for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// An active window alone is not enough: a widget inside it must also hold the focus, or key
// presses would go nowhere.
bool keyboard_in(const QWidget& window)
{
    const QWidget* focus = QApplication::focusWidget();
    return QApplication::activeWindow() == &window && focus && focus->window() == &window;
}

}  // namespace

void DialogFocusTest::keyboardComesBackAfterADialog_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Action>("open");

    // Each row pairs a start page with an action that opens one dialog there; the test closes them
    // all with Escape.
    QTest::newRow("erase disk, answered no") << int(PageId::PartitionManipulation) << Action([](GaldrenWizard& wizard) {
        option(wizard.currentPage(), QStringLiteral("&Erase and Use Whole Disk"))->click();
        wizard.next();
    });
    QTest::newRow("advanced options, cancelled") << int(PageId::Intro) << Action([](GaldrenWizard& wizard) {
        for (QAction* action : wizard.currentPage()->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("&Advanced Options"))
                action->trigger();
        }
    });
    QTest::newRow("exit, answered no") << int(PageId::Intro) << Action([](GaldrenWizard& wizard) { wizard.reject(); });
}

void DialogFocusTest::keyboardComesBackAfterADialog()
{
    QFETCH(int, page);
    QFETCH(Action, open);

    GaldrenWizard wizard;
    wizard.answers().disks = {disk_with_contents()};
    // The same path as the sample disk's node.
    wizard.answers().auto_disk = "/dev/sda";
    // Set before show(), which starts the wizard on this page.
    wizard.setStartId(page);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.activateWindow();
    // Without the keyboard at the start, getting it back later would prove nothing.
    QTRY_VERIFY(keyboard_in(wizard));

    bool answered = false;
    // Set up before open(), because the dialog runs inside that call. A QVERIFY that fails in here
    // leaves just the lambda; answered then stays false and the check after open() fails.
    on_next_modal([&answered](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QTest::keyClick(modal, Qt::Key_Escape);
        answered = true;
    });
    open(wizard);
    QVERIFY(answered);
    QCOMPARE(wizard.currentId(), page);
    // The pause lets late focus changes happen first; without it the retrying check would pass on
    // the first moment of focus, even if the keyboard was lost right after.
    QTest::qWait(300);
    QTRY_VERIFY2(keyboard_in(wizard), "the wizard lost the keyboard");
}

QTEST_MAIN(DialogFocusTest)
#include "wizard_dialog_focus_test.moc"
