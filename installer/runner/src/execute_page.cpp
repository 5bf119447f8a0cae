/*
 * Runs gscript-executor as a child process from the moment the page is built and turns its
 * standard error into step icons. Bytes from both streams go to the log; those from standard error
 * are then cut into lines, classified and applied to current_step and failed. When the child ends
 * or reports an error, a single-shot timer starts, and its timeout asks the wizard for the next
 * page, which nextId picks from failed.
 */
#include "runner/execute_page.h"

#include <QAbstractButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

#include "runner/child_programs.h"
#include "runner/executor_process.h"
#include "runner/log_paths.h"

namespace runner {

ExecutePage::ExecutePage(QWidget* parent) : GaldrenWizardPage(parent)
{
    setTitle(tr("Installing Tarvel Linux\u2026"));
    setPagePixmap("intro");

    progress = new StepProgressWidget;
    for (const char* text :
         {"Prepare installation", "Validate installation", "Configure hard disk(s)", "Initial configuration",
          "Networking configuration", "Install software", "Final configuration"})
        progress->addStep(tr(text));

    auto* layout = new QVBoxLayout;
    layout->addWidget(progress);
    layout->addStretch();
    setLayout(layout);

    advance_timer = new QTimer(this);
    advance_timer->setInterval(5000);
    advance_timer->setSingleShot(true);
    connect(advance_timer, &QTimer::timeout, this, &ExecutePage::step_advance);

    // Append keeps the log of an earlier run. If the open fails, the reason stays in log_problem
    // and the page goes on without a log.
    log_file.setFileName(QLatin1String(kExecutorLog));
    if (!log_file.open(QIODevice::WriteOnly | QIODevice::Append))
        log_problem = log_file.errorString();

    current_step = 0;
    markRunning(0);

    executor_process = new ExecutorProcess(this);
    prepare_child(*executor_process, QStringLiteral("gscript-executor"));
    // The handlers are connected before start, so that even an immediate failure to start reaches
    // executorError.
    connect(executor_process, &QProcess::readyReadStandardError, this, &ExecutePage::stderrReady);
    connect(executor_process, &QProcess::readyReadStandardOutput, this, &ExecutePage::stdoutReady);
    connect(executor_process, &QProcess::errorOccurred, this, &ExecutePage::executorError);
    connect(executor_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ExecutePage::executorFinished);
    executor_process->start(QIODevice::ReadWrite);
}

ExecutePage::~ExecutePage()
{
    // The executor's last signals (it is killed with the page) must not
    // reach a page that is half gone.
    executor_process->disconnect(this);
}

// Without a failure this is 2, the finished page; after one it is 2 - 1 = 1, the error page. The
// ids are those ExecutorWizard gives its pages.
int ExecutePage::nextId() const { return 2 - (failed ? 1 : 0); }

void ExecutePage::markRunning(int step) { progress->setStepStatus(static_cast<qint16>(step), StepStatus::Current); }

void ExecutePage::markDone(int step) { progress->setStepStatus(static_cast<qint16>(step), StepStatus::Success); }

// The failed flag is never cleared: a later markDone may change the icon, but the run still counts
// as failed.
void ExecutePage::markFailed(int step)
{
    progress->setStepStatus(static_cast<qint16>(step), StepStatus::Issue);
    failed = true;
}

void ExecutePage::appendToLog(const QByteArray& bytes)
{
    if (!log_file.isOpen())
        return;
    // At once, so the log holds everything even if the runner dies.
    log_file.write(bytes);
    log_file.flush();
}

void ExecutePage::stdoutReady() { appendToLog(executor_process->readAllStandardOutput()); }

void ExecutePage::stderrReady() { receiveStandardError(executor_process->readAllStandardError()); }

void ExecutePage::receiveStandardError(const QByteArray& bytes)
{
    appendToLog(bytes);
    processRecords(record_buffer.append(bytes));
}

void ExecutePage::processRecords(const QStringList& lines)
{
    for (const QString& line : lines) {
        const Record record = classify_record(line);
        switch (record.type) {
        case RecordType::StepStart:
            // An unknown phase gives 0, so the page goes back to the first step.
            current_step = step_for_phase(record.phase);
            // Step 0 has no phase name of its own, so the start of validation is what completes
            // it.
            if (current_step == 1)
                markDone(0);
            markRunning(current_step);
            break;
        case RecordType::StepEnd:
            // The phase named in a step-end is not read; the end applies to whatever step is
            // current.
            markDone(current_step);
            break;
        case RecordType::Log:
            if (record.level == QLatin1String("error") && !is_tolerated_network_error(current_step, line))
                markFailed(current_step);
            break;
        case RecordType::Other:
            break;
        }
    }
}

void ExecutePage::executorFinished(int exit_code, QProcess::ExitStatus exit_status)
{
    if (exit_code != 0 || exit_status != QProcess::NormalExit)
        markFailed(current_step);
    log_file.flush();
    executorEnded();
}

// A program that cannot be started gives no finished signal, so this handler has to end the page
// itself.
void ExecutePage::executorError(QProcess::ProcessError)
{
    markFailed(current_step);
    executorEnded();
}

// After a crash both handlers above get here. Starting a running timer only restarts it, so the
// wizard still advances once.
void ExecutePage::executorEnded()
{
    if (QWizard* owner = wizard()) {
        if (QAbstractButton* cancel = owner->button(QWizard::CancelButton))
            cancel->setEnabled(false);
    }
    advance_timer->start();
}

void ExecutePage::step_advance()
{
    if (QWizard* owner = wizard())
        owner->next();
}

}  // namespace runner
