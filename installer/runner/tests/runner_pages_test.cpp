// The runner's pages with fake executors first on PATH. Runs in a private
// mount namespace where /etc/galdren and /var/log/galdren are fresh tmpfs.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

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
    explicit FakeExecutor(const QByteArray &script_body)
    {
        const QString path = directory.path() + QStringLiteral("/gscript-executor");
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + script_body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        saved_path = qgetenv("PATH");
        qputenv("PATH", directory.path().toLocal8Bit() + ":/usr/bin:/bin");
    }
    ~FakeExecutor() { qputenv("PATH", saved_path); }

private:
    QTemporaryDir directory;
    QByteArray saved_path;
};

QByteArray record(const char *type, const char *rest)
{
    return QByteArray("2026-12-25T14:42:44.007\t") + type + "\t" + rest + "\n";
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Closes the next modal dialog once it shows and keeps what it said.
struct ModalText {
    QString title;
    QString text;
};

ModalText close_next_modal(const std::function<void()> &open)
{
    ModalText seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen.title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            seen.text = box->text();
        else if (auto *editor = modal->findChild<QTextEdit *>())
            seen.text = editor->toPlainText();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(0);
        poll.stop();
    });
    poll.start();
    open();
    return seen;
}

}  // namespace

class RunnerPagesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(QLatin1String(runner::kExecutorLog));
        QFile::remove(QLatin1String(runner::kInstallScript));
    }

    void recordsDriveTheSteps()
    {
        FakeExecutor executor("exec sleep 30");
        ExecutePage page;
        QCOMPARE(page.stepStatus(0), StepStatus::Current);

        page.receiveStandardError(record("step-start", "validate").left(20));
        QCOMPARE(page.stepStatus(1), StepStatus::Pending);
        page.receiveStandardError(record("step-start", "validate").mid(20));
        QCOMPARE(page.stepStatus(0), StepStatus::Success);
        QCOMPARE(page.stepStatus(1), StepStatus::Current);
        QCOMPARE(page.currentStep(), 1);

        page.receiveStandardError(record("step-end", "validate") + record("step-start", "disk"));
        QCOMPARE(page.stepStatus(1), StepStatus::Success);
        QCOMPARE(page.stepStatus(2), StepStatus::Current);

        // A level in colour is not "error".
        page.receiveStandardError(record("log", "disk: \x1b[31;1merror: \x1b[0;1mm\x1b[0m"));
        QVERIFY(!page.hasFailed());
        page.receiveStandardError(record("log", "disk: error: cannot write the label"));
        QCOMPARE(page.stepStatus(2), StepStatus::Issue);
        QVERIFY(page.hasFailed());
        page.receiveStandardError(record("step-end", ""));
        QCOMPARE(page.stepStatus(2), StepStatus::Success);
        QVERIFY(page.hasFailed());
        QCOMPARE(page.nextId(), 1);

        page.receiveStandardError(record("step-start", "mystery"));
        QCOMPARE(page.currentStep(), 0);
        QCOMPARE(page.stepStatus(0), StepStatus::Current);
    }

    void networkStepToleratesAServiceExit()
    {
        FakeExecutor executor("exec sleep 30");
        ExecutePage page;
        const QByteArray tolerated = record("log", "service: error: exited abnormally with status 1");
        page.receiveStandardError(record("step-start", "net") + tolerated);
        QVERIFY(!page.hasFailed());
        page.receiveStandardError(record("step-start", "pkgdb") + tolerated);
        QVERIFY(page.hasFailed());
        QCOMPARE(page.stepStatus(5), StepStatus::Issue);
    }

    void nulAndUnfinishedLinesAreLoggedButNotRead()
    {
        FakeExecutor executor("exec sleep 30");
        ExecutePage page;
        page.receiveStandardError(QByteArray("x\0", 2) + record("step-start", "disk") + "t\tstep-start\tnet");
        QCOMPARE(page.currentStep(), 0);
        QCOMPARE(page.stepStatus(2), StepStatus::Pending);
        const QByteArray log = read_file(QLatin1String(runner::kExecutorLog));
        QVERIFY(log.contains("step-start\tdisk"));
        QVERIFY(log.endsWith("t\tstep-start\tnet"));
    }

    void bothStreamsAreAppendedToTheLog()
    {
        write_file(QLatin1String(runner::kExecutorLog), "earlier run\n");
        FakeExecutor executor("echo 'banner on stdout'; printf '2026\\tstep-start\\tdisk\\n' >&2; exec sleep 30");
        ExecutePage page;
        QTRY_COMPARE_WITH_TIMEOUT(page.currentStep(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(read_file(QLatin1String(runner::kExecutorLog)).contains("banner on stdout"), 5000);
        const QByteArray log = read_file(QLatin1String(runner::kExecutorLog));
        QVERIFY(log.startsWith("earlier run\n"));
        QVERIFY(log.contains("2026\tstep-start\tdisk\n"));
    }

    void errorPageTextsFollowTheStep()
    {
        runner::ErrorPage page;
        QCOMPARE(page.summaryText(), QStringLiteral("I am Error."));
        page.describeFailure(4);
        QVERIFY(page.summaryText().startsWith("An issue occurred while configuring this computer's network"));
        page.describeFailure(3);
        const QString configuration = page.summaryText();
        page.describeFailure(6);
        QCOMPARE(page.summaryText(), configuration);
        QCOMPARE(configuration, QStringLiteral("An issue occurred while configuring this computer."));
        page.describeFailure(1);
        QVERIFY(page.detailsText().contains("Please choose \"Save Script/Log...\" and follow the instructions at https://"));
        page.describeFailure(9);
        QVERIFY(page.summaryText().startsWith("An issue occurred while validating"));
    }

    void savingTwiceRefusesTheSecondTime()
    {
        write_file(QLatin1String(runner::kInstallScript), "network false");
        write_file(QLatin1String(runner::kExecutorLog), "the log\n");
        QTemporaryDir target;
        QVERIFY(runner::save_installation_data_to(target.path()));
        QCOMPARE(read_file(target.path() + "/installfile"), QByteArray("network false"));
        QCOMPARE(read_file(target.path() + "/install.log"), QByteArray("the log\n"));

        write_file(QLatin1String(runner::kExecutorLog), "a newer log\n");
        QVERIFY(!runner::save_installation_data_to(target.path()));
        QCOMPARE(read_file(target.path() + "/install.log"), QByteArray("the log\n"));
    }

    void savingWithoutALogKeepsTheScript()
    {
        write_file(QLatin1String(runner::kInstallScript), "network false");
        QTemporaryDir target;
        QVERIFY(!runner::save_installation_data_to(target.path()));
        QVERIFY(QFile::exists(target.path() + "/installfile"));
        QVERIFY(!QFile::exists(target.path() + "/install.log"));
    }

    void missingTerminalIsReported()
    {
        const QByteArray saved_path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toLocal8Bit());
        runner::ErrorPage page;
        const ModalText box = close_next_modal([&] {
            page.openTerminal();
            QTest::qWait(2000);
        });
        qputenv("PATH", saved_path);
        QCOMPARE(box.title, QStringLiteral("Could Not Open Terminal"));
        QVERIFY2(box.text.startsWith("Code 0 while attempting to open a terminal (le="), qPrintable(box.text));
    }

    void logViewerSaysWhenTheLogIsMissing()
    {
        runner::ErrorPage page;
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
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(wizard.isVisible());
        wizard.close();
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Tarvel Linux System Installation"));
        QCOMPARE(wizard.size(), QSize(650, 450));
    }

    // The slow cases below wait for the five seconds after the executor ends.

    void successLeadsToTheFinishedPage()
    {
        FakeExecutor executor("printf '2026\\tstep-start\\tvalidate\\n2026\\tstep-end\\tvalidate\\n' >&2; exit 0");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 2, 9000);
        QCOMPARE(runner::runner_exit_status(wizard, 0), 0);
        QVERIFY(wizard.button(QWizard::FinishButton)->isVisible());
    }

    void errorRecordLeadsToTheErrorPageDespiteExitZero()
    {
        FakeExecutor executor("printf '2026\\tstep-start\\tdisk\\n2026\\tlog\\tdisk: error: no disk\\n' >&2; exit 0");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        auto *error_page = dynamic_cast<runner::ErrorPage *>(wizard.currentPage());
        QVERIFY(error_page);
        QVERIFY(error_page->summaryText().startsWith("An issue occurred while manipulating"));
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(runner::runner_exit_status(wizard, 0), 1);
    }

    void nonZeroExitMarksTheCurrentStep()
    {
        FakeExecutor executor("printf '2026\\tstep-start\\tpkgdb\\n' >&2; exit 1");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        QCOMPARE(dynamic_cast<ExecutePage *>(wizard.page(0))->stepStatus(5), StepStatus::Issue);
    }

    void crashMarksTheCurrentStep()
    {
        FakeExecutor executor("printf '2026\\tstep-start\\tnet\\n' >&2; kill -SEGV $$");
        ExecutorWizard wizard(nullptr, false);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        QCOMPARE(dynamic_cast<ExecutePage *>(wizard.page(0))->currentStep(), 4);
    }

    void missingExecutorFailsThePreparation()
    {
        const QByteArray saved_path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toLocal8Bit());
        ExecutorWizard wizard(nullptr, false);
        qputenv("PATH", saved_path);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        auto *execute_page = dynamic_cast<ExecutePage *>(wizard.page(0));
        QCOMPARE(execute_page->stepStatus(0), StepStatus::Issue);
        QVERIFY(dynamic_cast<runner::ErrorPage *>(wizard.currentPage())->summaryText().startsWith(
            "An issue occurred while preparing"));
    }

    void automaticModeClosesAfterSuccess()
    {
        FakeExecutor executor("exit 0");
        ExecutorWizard wizard(nullptr, true);
        QSignalSpy accepted(&wizard, &QDialog::accepted);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 2, 9000);
        QTest::qWait(12000);
        QCOMPARE(accepted.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 6000);
    }

    void automaticModeStaysAfterFailure()
    {
        FakeExecutor executor("exit 1");
        ExecutorWizard wizard(nullptr, true);
        QSignalSpy accepted(&wizard, &QDialog::accepted);
        wizard.show();
        QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), 1, 9000);
        QTest::qWait(3000);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(wizard.isVisible());
    }
};

QTEST_MAIN(RunnerPagesTest)
#include "runner_pages_test.moc"
