// The runner's pages with fake executors first on PATH. Runs in a private
// mount namespace where /etc/galdren and /var/log/galdren are fresh tmpfs.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include <functional>
#include <vector>

#include "runner/error_page.h"
#include "runner/execute_page.h"
#include "runner/executor_wizard.h"
#include "runner/installation_data.h"
#include "runner/log_paths.h"
#include "runner/runner_program.h"

using runner::ExecutePage;
using runner::ExecutorWizard;

namespace {

// A gscript-executor of the test's own, first on PATH.
class FakeExecutor {
public:
    // Writes the script into a directory of its own and puts that first on PATH. ExecutePage
    // starts its child in its constructor, so a test has to create the fake before the page or
    // wizard.
    explicit FakeExecutor(const QByteArray& script_body)
    {
        const QString path = directory.path() + QStringLiteral("/gscript-executor");
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + script_body + "\n");
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        saved_path = qgetenv("PATH");
        // The system directories stay on PATH, because the scripts call programs such as sleep.
        qputenv("PATH", directory.path().toLocal8Bit() + ":/usr/bin:/bin");
    }
    ~FakeExecutor() { qputenv("PATH", saved_path); }

private:
    // Deleted together with the script, after the destructor's body has put PATH back.
    QTemporaryDir directory;
    QByteArray saved_path;
};

// Builds one complete line as the executor writes it: time, type and rest, parted by tabs and
// ended by a line feed. record("log", "disk: error: x") is classified as a log record with the
// level "error".
QByteArray record(const char* type, const char* rest)
{
    return QByteArray("2026-12-25T14:42:44.007\t") + type + "\t" + rest + "\n";
}

// A file that cannot be opened reads as empty, so a check that is retried can simply wait for the
// file to appear.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Keeps the permission bits and drops the file type, so a regular file with 0100600 gives 0600. If
// stat fails, the result is a value that no expected mode equals.
mode_t mode_of(const QString& path)
{
    struct stat status;
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// Replaces whatever the file held. A failed QVERIFY returns from this helper only, so the test is
// marked as failed but the caller runs on.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Closes the next modal dialog once it shows and keeps what it said.
struct ModalText {
    QString title;
    // Filled for a message box or a dialog with a text editor in it, and empty for other dialogs.
    QString text;
};

// The call to `open` blocks while a modal dialog runs its own event loop, so the dialog is handled
// by a timer that fires inside that loop. If no dialog shows before `open` returns, both texts are
// empty.
ModalText close_next_modal(const std::function<void()>& open)
{
    ModalText seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The texts are copied before the dialog is closed, since it may be destroyed as soon as
        // `open` goes on.
        seen.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen.text = box->text();
        else if (auto* editor = modal->findChild<QTextEdit*>())
            seen.text = editor->toPlainText();
        // Ends the dialog's event loop, which lets `open` return.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(0);
        // One dialog is enough; a second one would stay open and keep `open` from returning.
        poll.stop();
    });
    poll.start();
    open();
    return seen;
}

// Handles the modal dialogs that `open` shows, one action for each, in
// order, and returns what each one said.
std::vector<ModalText> handle_modals(const std::vector<std::function<void(QDialog*)>>& actions,
                                     const std::function<void()>& open)
{
    std::vector<ModalText> seen;
    QWidget* last = nullptr;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        // A dialog stays active for a while after its action was queued, so the last one is
        // skipped to keep it from being handled twice. Once the actions are used up nothing more
        // is touched, so a caller must pass an action for each dialog that might show, or `open`
        // never returns.
        if (!dialog || dialog == last || seen.size() == actions.size())
            return;
        last = dialog;
        ModalText text{dialog->windowTitle(), {}};
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            text.text = box->text();
        // Stored before the action is picked, so that the size gives its index: the first dialog
        // makes the size 1 and gets actions[0].
        seen.push_back(text);
        // Acted on from the event loop, so that a dialog the action opens
        // is seen by this timer too.
        QTimer::singleShot(0, dialog, [action = actions[seen.size() - 1], dialog] { action(dialog); });
    });
    poll.start();
    open();
    return seen;
}

// Chooses `directory` in the directory chooser; any other dialog is
// dismissed, and the caller sees its title.
std::function<void(QDialog*)> choose(const QString& directory)
{
    return [directory](QDialog* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        // saveData opens its chooser with ShowDirsOnly, which tells it apart from other dialogs
        // here.
        if (!chooser || !chooser->testOption(QFileDialog::ShowDirsOnly)) {
            dialog->done(0);
            return;
        }
        // Finds the name field by the object name it has in Qt's own file dialog, and fills it as
        // if the user had typed the path.
        if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(directory);
        // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the chooser's version still runs.
        static_cast<QDialog*>(chooser)->accept();  // the chooser's own accept reads its choice
        if (chooser->isVisible())
            dialog->done(0);  // the choice was not taken: the test sees no file
    };
}

// Closes with the result 0, which is QDialog::Rejected, just as a cancelled dialog does. In the
// directory chooser this gives saveData an empty name.
void dismiss(QDialog* dialog) { dialog->done(0); }

// The text must match in full, with the '&' that marks the shortcut key. Without a match the
// result is null, which callers check before they use the button.
QPushButton* button_with_text(QWidget* page, const QString& text)
{
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

}  // namespace

// Drives the real pages and the wizard, with a shell script in the executor's place. Some tests
// hand records straight to the page and keep the fake process idle; others let the fake write and
// exit, and wait for the wizard to change pages.
class RunnerPagesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test. The page appends to its log, so without the removal one
    // test's records would be found by the next. A file that is not there is no problem, as the
    // results are ignored.
    void init()
    {
        QFile::remove(QLatin1String(runner::kExecutorLog));
        QFile::remove(QLatin1String(runner::kInstallScript));
    }

    // Walks one page through a start, a change of step, a failure and an unknown phase, checking
    // icon, current step and failure flag on the way.
    void recordsDriveTheSteps()
    {
        // The fake stays alive and silent, so that the end of the process does not mark a step
        // while the test feeds in its own records. With exec the shell becomes sleep, so killing
        // the child leaves no process behind.
        FakeExecutor executor("exec sleep 30");
        ExecutePage page;
        QCOMPARE(page.stepStatus(0), StepStatus::Current);

        // Twenty bytes end inside the time at the front of the line. There is no line feed yet, so
        // the record has to wait for the rest.
        page.receiveStandardError(record("step-start", "validate").left(20));
        QCOMPARE(page.stepStatus(1), StepStatus::Pending);
        page.receiveStandardError(record("step-start", "validate").mid(20));
        QCOMPARE(page.stepStatus(0), StepStatus::Success);
        QCOMPARE(page.stepStatus(1), StepStatus::Current);
        QCOMPARE(page.currentStep(), 1);

        // Two records in one read are applied in order: the end marks step 1 before the start
        // moves current_step to 2.
        page.receiveStandardError(record("step-end", "validate") + record("step-start", "disk"));
        QCOMPARE(page.stepStatus(1), StepStatus::Success);
        QCOMPARE(page.stepStatus(2), StepStatus::Current);

        // A level in colour is not "error".
        page.receiveStandardError(record("log", "disk: \x1b[31;1merror: \x1b[0;1mm\x1b[0m"));
        QVERIFY(!page.hasFailed());
        page.receiveStandardError(record("log", "disk: error: cannot write the label"));
        QCOMPARE(page.stepStatus(2), StepStatus::Issue);
        QVERIFY(page.hasFailed());
        // The step-end turns the icon of step 2 back to Success, but the failure is remembered, so
        // nextId still leads to page 1.
        page.receiveStandardError(record("step-end", ""));
        QCOMPARE(page.stepStatus(2), StepStatus::Success);
        QVERIFY(page.hasFailed());
        QCOMPARE(page.nextId(), 1);

        // A phase that is not in the table maps to step 0, which becomes the current step again.
        page.receiveStandardError(record("step-start", "mystery"));
        QCOMPARE(page.currentStep(), 0);
        QCOMPARE(page.stepStatus(0), StepStatus::Current);
    }

    void networkStepToleratesAServiceExit()
    {
        FakeExecutor executor("exec sleep 30");
        ExecutePage page;
        const QByteArray tolerated = record("log", "service: error: exited abnormally with status 1");
        // Both records arrive in one read. The error is judged after the start was applied, so it
        // is already tested against step 4.
        page.receiveStandardError(record("step-start", "net") + tolerated);
        QVERIFY(!page.hasFailed());
        // The very same line in step 5 is a real failure.
        page.receiveStandardError(record("step-start", "pkgdb") + tolerated);
        QVERIFY(page.hasFailed());
        QCOMPARE(page.stepStatus(5), StepStatus::Issue);
    }

    void nulAndUnfinishedLinesAreLoggedButNotRead()
    {
        FakeExecutor executor("exec sleep 30");
        ExecutePage page;
        // The explicit length 2 keeps the NUL in the array. Decoding stops there, so the disk
        // record behind it is never seen, and the net record has no line feed and stays in the
        // buffer.
        page.receiveStandardError(QByteArray("x\0", 2) + record("step-start", "disk") + "t\tstep-start\tnet");
        QCOMPARE(page.currentStep(), 0);
        QCOMPARE(page.stepStatus(2), StepStatus::Pending);
        // Logging takes the raw bytes before any decoding, so both records are in the file all the
        // same.
        const QByteArray log = read_file(QLatin1String(runner::kExecutorLog));
        QVERIFY(log.contains("step-start\tdisk"));
        QVERIFY(log.endsWith("t\tstep-start\tnet"));
    }

    void bothStreamsAreAppendedToTheLog()
    {
        // Text from before the page exists, to show that the log is opened for appending and not
        // emptied.
        write_file(QLatin1String(runner::kExecutorLog), "earlier run\n");
        // The doubled backslashes leave \t and \n for the shell's printf to turn into a tab and a
        // line feed.
        FakeExecutor executor("echo 'banner on stdout'; printf '2026\\tstep-start\\tdisk\\n' >&2; exec sleep 30");
        ExecutePage page;
        // The two streams arrive through separate signals in no fixed order, so each is waited for
        // by itself. The waiting macros run the event loop that delivers them.
        QTRY_COMPARE_WITH_TIMEOUT(page.currentStep(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(read_file(QLatin1String(runner::kExecutorLog)).contains("banner on stdout"), 5000);
        // Read only now: the step changes after its bytes were logged, so the record must be in
        // the file by this time.
        const QByteArray log = read_file(QLatin1String(runner::kExecutorLog));
        QVERIFY(log.startsWith("earlier run\n"));
        QVERIFY(log.contains("2026\tstep-start\tdisk\n"));
    }

    void errorPageTextsFollowTheStep()
    {
        runner::ErrorPage page;
        // The summary a page has before describeFailure was called.
        QCOMPARE(page.summaryText(), QStringLiteral("I am Error."));
        page.describeFailure(4);
        QVERIFY(page.summaryText().startsWith("An issue occurred while configuring this computer's network"));
        page.describeFailure(3);
        const QString configuration = page.summaryText();
        page.describeFailure(6);
        // Steps 3 and 6 are both configuration steps and share one text.
        QCOMPARE(page.summaryText(), configuration);
        QCOMPARE(configuration, QStringLiteral("An issue occurred while configuring this computer."));
        page.describeFailure(1);
        QVERIFY(page.detailsText().contains(
            "Please choose \"Save Script/Log...\" and follow the instructions at https://"));
        // A number past the last step, 6, is expected to give the validation text.
        page.describeFailure(9);
        QVERIFY(page.summaryText().startsWith("An issue occurred while validating"));
    }

    // Compares the visible texts of all three pages word for word, so a change to one of them has
    // to be made here as well.
    void pageTextsAreExact()
    {
        struct StepTexts {
            int step;
            const char* summary;
            const char* details;
        };
        // Shared by the rows for steps 3 and 6.
        const char* configuration = "An issue occurred while configuring this computer.";
        const char* configuration_details =
            "Details: This typically means writing a configuration file has failed.  Review the log file for more "
            "information.";
        // One row for each step from 0 to 6, numbered as step_for_phase numbers them.
        const StepTexts steps[] = {
            {0,
             "An issue occurred while preparing this computer for installation.\n\nThis almost always indicates a "
             "corrupted installation medium, or a hardware fault.\n\nTry creating a new installation medium.  If "
             "that doesn't work, you may need to have your computer serviced.",
             "Details: A failure during the Prepare phase means the Executor process failed to start, crashed during "
             "initialisation, or encountered an early parsing failure in the GaldrenScript."},
            {1, "An issue occurred while validating the installation script.",
             "Details: If you used the System Installation Wizard, you have encountered a bug in the wizard.  Please "
             "choose \"Save Script/Log...\" and follow the instructions at https://galdren.tarvel.org/bug to report "
             "this issue.\n\nIf you wrote the script yourself, you have made a syntax error."},
            {2,
             "An issue occurred while manipulating this computer's hard disk(s).\n\nEnsure you have selected the "
             "correct hard disk drive.",
             "Details: This may indicate a disk is read-only, an issue with the disk's controller or cabling, or a "
             "failing disk.\n\nIf the correct disk is selected, check the cabling from the drive to the controller, "
             "and the controller to the computer.\n\nOtherwise, ensure the disk is not physically damaged.\n\nReview "
             "the log file for more information."},
            {3, configuration, configuration_details},
            {4,
             "An issue occurred while configuring this computer's network connection(s).\n\nEnsure your networking "
             "equipment is powered on, including any modems, routers, or switches.\n\nAlso ensure that all cabling "
             "is firmly connected.",
             "Details: The system could not correctly configure the network based on the information provided.  This "
             "may be due to a configuration error, a cabling/equipment issue, or your network adaptor may require "
             "firmware.  Review the log file for more information."},
            {5, "An issue occurred while installing packages.",
             "Details: This failure typically indicates an issue connecting to the network.  Ensure your system clock "
             "and network configuration are correct.\n\nYou may be attempting to install a version or edition of "
             "Tarvel Linux that your mirror does not provide.\n\nRarely, this may indicate an issue with your "
             "installation media, or that software you have selected for installation is no longer available."},
            {6, configuration, configuration_details},
        };
        runner::ErrorPage error_page;
        QCOMPARE(error_page.title(), QStringLiteral("Installation Couldn't Finish"));
        QVERIFY(error_page.isFinalPage());
        QCOMPARE(error_page.detailsText(), QString());
        for (const StepTexts& texts : steps) {
            error_page.describeFailure(texts.step);
            QCOMPARE(error_page.summaryText(), QString::fromUtf8(texts.summary));
            QCOMPARE(error_page.detailsText(), QString::fromUtf8(texts.details));
        }
        // The loop ended with step 6, so the configuration details are what the page showed just
        // before this call, and they must still be there after it.
        error_page.describeFailure(-1);
        QCOMPARE(error_page.detailsText(), QString::fromUtf8(configuration_details));

        struct ButtonText {
            const char* text;
            const char* whats_this;
        };
        const ButtonText buttons[] = {
            {"&View Log", "Opens a log viewer, in which you can examine the contents of the installation log file."},
            {"&Save Script/Log...",
             "Allows you to save the GaldrenScript and installation log files to removable media."},
            {"Open &Terminal", "Opens a terminal, to allow you to run commands from the installation environment."},
        };
        const QList<QPushButton*> shown = error_page.findChildren<QPushButton*>();
        // The count makes sure that the page has no button beyond the three in the table.
        QCOMPARE(shown.size(), 3);
        for (const ButtonText& button : buttons) {
            QPushButton* found = button_with_text(&error_page, QString::fromUtf8(button.text));
            // Stops the test here with the button's name, before a null pointer is used below.
            QVERIFY2(found, button.text);
            QCOMPARE(found->whatsThis(), QString::fromUtf8(button.whats_this));
        }

        // Building the wizard builds an ExecutePage, which starts an executor at once, so even a
        // test of mere texts needs a fake.
        FakeExecutor executor("exec sleep 30");
        ExecutorWizard wizard(nullptr, false);
        QCOMPARE(wizard.page(0)->title(), QString::fromUtf8("Installing Tarvel Linux\u2026"));
        QWizardPage* finished = wizard.page(2);
        QCOMPARE(finished->title(), QStringLiteral("Tarvel Linux Successfully Installed"));
        const QList<QLabel*> labels = finished->findChildren<QLabel*>();
        // Checked first, because the next line reads element 0.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(),
                 QStringLiteral("Congratulations!\n\nTarvel Linux has been successfully installed on this computer.  "
                                "Be sure to read our Handbooks to learn how to get the most out of your new operating "
                                "environment.\n\nRemember to eject your installation media (CD, DVD, USB drive)."
                                "\n\nWe hope you enjoy using Tarvel.\n\nChoose \"Finish\" to restart your computer."));
        QPushButton* save = button_with_text(finished, QStringLiteral("&Save Installation Data"));
        QVERIFY(save);
        QCOMPARE(save->whatsThis(),
                 QStringLiteral("Saves the GaldrenScript and log files associated with this installation."));
        // Neither default nor auto-default, so that Enter on this page is left to Finish.
        QVERIFY(!save->isDefault());
        QVERIFY(!save->autoDefault());
    }

    // Clicks the save button three times: with the chooser cancelled, with a fresh directory, and
    // with the same directory again.
    void savingThroughTheChooser()
    {
        write_file(QLatin1String(runner::kInstallScript), "network false");
        write_file(QLatin1String(runner::kExecutorLog), "the log\n");
        QTemporaryDir target;
        runner::ErrorPage page;
        QPushButton* save = button_with_text(&page, QStringLiteral("&Save Script/Log..."));
        QVERIFY(save);

        // Cancelled: nothing written, nothing said.
        std::vector<ModalText> seen = handle_modals({dismiss}, [&] { save->click(); });
        QCOMPARE(seen.size(), size_t(1));
        QCOMPARE(seen[0].title, QStringLiteral("Choose Directory"));
        QVERIFY(QDir(target.path()).isEmpty());

        // Chosen: both files, no confirmation.
        seen = handle_modals({choose(target.path()), dismiss}, [&] {
            // The click returns once saveData is done. The wait after it lets the timer catch a
            // dialog that shows up late.
            save->click();
            QTest::qWait(500);
        });
        // The second action was there for an error box that must not come. It would have been
        // closed and counted, instead of blocking the test.
        QCOMPARE(seen.size(), size_t(1));
        QCOMPARE(read_file(target.path() + "/installfile"), QByteArray("network false"));
        QCOMPARE(read_file(target.path() + "/install.log"), QByteArray("the log\n"));

        // Again into the same directory: refused, with the directory named.
        seen = handle_modals({choose(target.path()), dismiss}, [&] {
            save->click();
            QTest::qWait(500);
        });
        // The chooser comes first and the error box second: installfile already exists, and
        // copy_into never replaces a file.
        QCOMPARE(seen.size(), size_t(2));
        QCOMPARE(seen[1].title, QStringLiteral("Could Not Save Installation Data"));
        QCOMPARE(seen[1].text, QStringLiteral("Unable to save installation data to %1.").arg(target.path()));
    }

    // Puts a fake xterm on PATH that writes its arguments into a file, one line for each start,
    // each argument in brackets.
    void terminalsStartWithTheirArguments()
    {
        QTemporaryDir bin;
        const QString calls = bin.path() + QStringLiteral("/calls");
        // One write per terminal, so two terminals running at once cannot
        // interleave their lines.
        write_file(bin.path() + QStringLiteral("/xterm"),
                   "#!/bin/sh\nline=\nfor a in \"$@\"; do line=\"$line[$a]\"; done\nprintf '%s\\n' \"$line\" >>" +
                       calls.toLocal8Bit() + "\n");
        QFile::setPermissions(bin.path() + QStringLiteral("/xterm"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray saved_path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ":/usr/bin:/bin");
        runner::ErrorPage page;
        QPushButton* terminal = button_with_text(&page, QStringLiteral("Open &Terminal"));
        QVERIFY(terminal);
        // Two clicks in a row: a terminal that is still open must not keep a second one from
        // starting.
        terminal->click();
        terminal->click();
        qputenv("PATH", saved_path);
        // An argument with a space, such as the font name, stays within one pair of brackets if it
        // was passed whole.
        const QByteArray one = "[-fa][Liberation Mono][-fs][12][-bg][DarkGreen][-fg][White]\n";
        // Both terminals write the same line, so it does not matter which one finishes first.
        QTRY_COMPARE_WITH_TIMEOUT(read_file(calls), one + one, 5000);
        // Each finished terminal process is deleted.
        QTRY_COMPARE_WITH_TIMEOUT(page.findChildren<QProcess*>().size(), 0, 5000);
    }

    void standardOutputIsLoggedButNotRead()
    {
        // The same records that would change step and fail the run on standard error are written
        // to standard output here.
        FakeExecutor executor("printf '2026\\tstep-start\\tdisk\\n2026\\tlog\\tdisk: error: x\\n'; exec sleep 30");
        ExecutePage page;
        // Once the text is in the log, the page has handled that output, so the checks below do
        // not pass merely because nothing had arrived.
        QTRY_VERIFY_WITH_TIMEOUT(read_file(QLatin1String(runner::kExecutorLog)).contains("disk: error: x"), 5000);
        QCOMPARE(page.currentStep(), 0);
        QVERIFY(!page.hasFailed());
        QCOMPARE(page.stepStatus(0), StepStatus::Current);
    }

    void recordsAreReadWithoutALog()
    {
        // A directory where the log should be: it cannot be opened.
        QVERIFY(QDir().mkdir(QLatin1String(runner::kExecutorLog)));
        FakeExecutor executor("printf '2026\\tstep-start\\tnet\\n' >&2; exec sleep 30");
        ExecutePage page;
        // The constructor has already tried to open the log, so the problem is known without any
        // waiting.
        QVERIFY(!page.logProblem().isEmpty());
        // Records still move the steps: appendToLog returns early without an open log, and
        // processing goes on after it.
        QTRY_COMPARE_WITH_TIMEOUT(page.currentStep(), 4, 5000);
        QCOMPARE(page.stepStatus(4), StepStatus::Current);
        // init removes files, not directories, so this one has to be taken away here or later
        // tests could not open their log.
        QDir().rmdir(QLatin1String(runner::kExecutorLog));
    }

    void savingTwiceRefusesTheSecondTime()
    {
        write_file(QLatin1String(runner::kInstallScript), "network false");
        write_file(QLatin1String(runner::kExecutorLog), "the log\n");
        QTemporaryDir target;
        QVERIFY(runner::save_installation_data_to(target.path()));
        QCOMPARE(read_file(target.path() + "/installfile"), QByteArray("network false"));
        QCOMPARE(read_file(target.path() + "/install.log"), QByteArray("the log\n"));

        // New content makes an overwritten copy visible in the last check.
        write_file(QLatin1String(runner::kExecutorLog), "a newer log\n");
        // The script's copy already exists, so the first copy_into fails and the log is not even
        // tried.
        QVERIFY(!runner::save_installation_data_to(target.path()));
        QCOMPARE(read_file(target.path() + "/install.log"), QByteArray("the log\n"));
    }

    void savedCopiesAreNoMoreOpenThanTheirOriginals()
    {
        write_file(QLatin1String(runner::kInstallScript), "rootpw $6$salt$hash\n");
        write_file(QLatin1String(runner::kExecutorLog), "the log\n");
        // Each row holds the modes of the two originals, then the modes expected of their copies.
        const struct {
            mode_t script, log;
            // The script's copy is masked with 0600 and the log's with 0666: a script with 0666
            // gives 0600, and a log with 0640 stays 0640.
            mode_t saved_script, saved_log;
        } cases[] = {{0644, 0644, 0600, 0644}, {0600, 0640, 0600, 0640}, {0666, 0600, 0600, 0600}};
        for (const auto& c : cases) {
            // Set with chmod, because the mode of a newly written file depends on the umask.
            QVERIFY(chmod(runner::kInstallScript, c.script) == 0);
            QVERIFY(chmod(runner::kExecutorLog, c.log) == 0);
            // A new directory for each row, since a second save into the same one is refused.
            QTemporaryDir target;
            QVERIFY(runner::save_installation_data_to(target.path()));
            QCOMPARE(mode_of(target.path() + "/installfile"), c.saved_script);
            QCOMPARE(mode_of(target.path() + "/install.log"), c.saved_log);
            QCOMPARE(read_file(target.path() + "/installfile"), QByteArray("rootpw $6$salt$hash\n"));
        }
    }

    void savingWithoutALogKeepsTheScript()
    {
        // Only the script is written. init removed the log and no page is built that would create
        // one.
        write_file(QLatin1String(runner::kInstallScript), "network false");
        QTemporaryDir target;
        QVERIFY(!runner::save_installation_data_to(target.path()));
        // Saving reports failure as a whole, but the script was copied before the log was tried,
        // and its copy is kept.
        QVERIFY(QFile::exists(target.path() + "/installfile"));
        QVERIFY(!QFile::exists(target.path() + "/install.log"));
    }

    void missingTerminalIsReported()
    {
        const QByteArray saved_path = qgetenv("PATH");
        QTemporaryDir empty;
        // The single directory on PATH is empty, so no terminal program can be found there.
        qputenv("PATH", empty.path().toLocal8Bit());
        runner::ErrorPage page;
        const ModalText box = close_next_modal([&] {
            page.openTerminal();
            // Keeps the event loop running for a moment, so that an error box is also seen if it
            // opens only after openTerminal has returned.
            QTest::qWait(2000);
        });
        // Put back before the checks, because a failed check leaves the function at once and would
        // hand the empty PATH on to later tests.
        qputenv("PATH", saved_path);
        QCOMPARE(box.title, QStringLiteral("Could Not Open Terminal"));
        // Only the start of the message is compared; what follows the last parenthesis is left
        // open.
        QVERIFY2(box.text.startsWith("Code 0 while attempting to open a terminal (le="), qPrintable(box.text));
    }

    void logViewerSaysWhenTheLogIsMissing()
    {
        runner::ErrorPage page;
        // init has removed the log and no ExecutePage exists to create it, so the viewer finds no
        // file. It must still open, and show the reason in its text.
        const ModalText viewer = close_next_modal([&] { page.viewLog(); });
        QCOMPARE(viewer.title, QLatin1String(runner::kExecutorLog));
        QVERIFY2(viewer.text.startsWith("The installation log /var/log/galdren/executor.log could not be opened"),
                 qPrintable(viewer.text));
    }

    void escapeAndCloseKeepTheWizardOpen()
    {
        FakeExecutor executor("exec sleep 30");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        // In a QDialog, Escape calls reject, which the wizard overrides to do nothing.
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(wizard.isVisible());
        // The dialog's close event calls reject as well and is ignored if the dialog is still
        // visible afterwards.
        wizard.close();
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Tarvel Linux System Installation"));
        QCOMPARE(wizard.size(), QSize(650, 450));
        // Back, Next, Cancel and Help are not in the button layout. Finish is, but it stays hidden
        // on this page, which is not a final one.
        for (QWizard::WizardButton hidden : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton,
                                             QWizard::HelpButton, QWizard::FinishButton})
            QVERIFY2(!wizard.button(hidden)->isVisible(), qPrintable(wizard.button(hidden)->text()));
    }

    // The slow cases below wait for the five seconds after the executor ends.

    void successLeadsToTheFinishedPage()
    {
        // Ends with exit code 0 and without an error record, which is what counts as success.
        FakeExecutor executor("printf '2026\\tstep-start\\tvalidate\\n2026\\tstep-end\\tvalidate\\n' >&2; exit 0");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        // The page waits five seconds after the executor's end, so the limit leaves some room
        // above that.
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 2, 9000);
        QCOMPARE(runner::runner_exit_status(wizard, 0), 0);
        QVERIFY(wizard.button(QWizard::FinishButton)->isVisible());
        for (QWizard::WizardButton hidden : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton})
            QVERIFY(!wizard.button(hidden)->isVisible());
        // Without automatic mode the page waits; Enter presses Finish, not
        // the save button.
        QSignalSpy accepted(&wizard, &QDialog::accepted);
        QTest::qWait(200);
        // Not in automatic mode: initializePage returned before it made a timer, so nothing
        // accepts the wizard by itself.
        QCOMPARE(accepted.count(), 0);
        // The focus goes to the save button on purpose. As it is no auto-default button, Return
        // must still press Finish.
        button_with_text(wizard.currentPage(), QStringLiteral("&Save Installation Data"))->setFocus();
        // Without an active window there may be no focus widget; the key then goes to the wizard
        // itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &wizard, Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
    }

    void errorRecordLeadsToTheErrorPageDespiteExitZero()
    {
        // The error is told only by the log record, as the exit code is 0.
        FakeExecutor executor("printf '2026\\tstep-start\\tdisk\\n2026\\tlog\\tdisk: error: no disk\\n' >&2; exit 0");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        auto* error_page = dynamic_cast<runner::ErrorPage*>(wizard.currentPage());
        QVERIFY(error_page);
        // The failed step was disk, step 2, and the error page has to describe that step.
        QVERIFY(error_page->summaryText().startsWith("An issue occurred while manipulating"));
        // Finish is the normal way out of the error page too, so the loop status is 0 here and the
        // 1 below comes from installationFailed.
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(runner::runner_exit_status(wizard, 0), 1);
    }

    void nonZeroExitMarksTheCurrentStep()
    {
        // No error record this time, just the exit code. executorFinished marks the step that was
        // current, and "pkgdb" is step 5.
        FakeExecutor executor("printf '2026\\tstep-start\\tpkgdb\\n' >&2; exit 1");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        QCOMPARE(dynamic_cast<ExecutePage*>(wizard.page(0))->stepStatus(5), StepStatus::Issue);
    }

    void crashMarksTheCurrentStep()
    {
        // The shell kills itself with a signal after its record. QProcess then reports an error
        // and also a finished process, and the wizard must still move on just once.
        FakeExecutor executor("printf '2026\\tstep-start\\tnet\\n' >&2; kill -SEGV $$");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        // The step where the crash happened stays current, which is 4 for "net".
        QCOMPARE(dynamic_cast<ExecutePage*>(wizard.page(0))->currentStep(), 4);
    }

    void missingExecutorFailsThePreparation()
    {
        const QByteArray saved_path = qgetenv("PATH");
        QTemporaryDir empty;
        // The executor is started while the wizard is built, so PATH needs to be empty only for
        // that one line.
        qputenv("PATH", empty.path().toLocal8Bit());
        ExecutorWizard wizard(nullptr, false);
        qputenv("PATH", saved_path);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        auto* execute_page = dynamic_cast<ExecutePage*>(wizard.page(0));
        // No record ever came, so current_step is still 0 and the failed start is charged to the
        // preparation.
        QCOMPARE(execute_page->stepStatus(0), StepStatus::Issue);
        QVERIFY(dynamic_cast<runner::ErrorPage*>(wizard.currentPage())
                    ->summaryText()
                    .startsWith("An issue occurred while preparing"));
    }

    // Bounds the automatic close from both sides: not yet after 12 seconds on the finished page,
    // but within 10 more.
    void automaticModeClosesAfterSuccess()
    {
        FakeExecutor executor("exit 0");
        ExecutorWizard wizard(nullptr, true);
        QSignalSpy accepted(&wizard, &QDialog::accepted);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 2, 20000);
        // Shorter than the 15 seconds that FinishedPage waits, so the wizard must still be open
        // afterwards.
        QTest::qWait(12000);
        QCOMPARE(accepted.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 10000);
    }

    // Automatic mode must not close the wizard over an error: FinishedPage starts the closing
    // timer, and that page is never reached here.
    void automaticModeStaysAfterFailure()
    {
        FakeExecutor executor("exit 1");
        ExecutorWizard wizard(nullptr, true);
        QSignalSpy accepted(&wizard, &QDialog::accepted);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        // Time in which the error page is watched for an unwanted accept.
        QTest::qWait(3000);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(wizard.isVisible());
    }
};

// Provides a main that creates the QApplication and runs the private slots. The class with
// Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(RunnerPagesTest)
#include "runner_pages_test.moc"
