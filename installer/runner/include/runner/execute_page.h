// Page 0 of the runner: starts the executor, logs its output, follows its
// records over seven steps and moves on when it has ended.
#pragma once

#include <galdren_common/step_progress_widget.h>
#include <galdren_common/wizard_page.h>

#include <QFile>
#include <QProcess>
#include <QString>

#include "runner/executor_records.h"

class QTimer;

namespace runner {

class ExecutorProcess;

class ExecutePage : public GaldrenWizardPage {
public:
    explicit ExecutePage(QWidget* parent = nullptr);
    ~ExecutePage() override;

    int nextId() const override;

    int currentStep() const { return current_step; }
    bool hasFailed() const { return failed; }
    StepStatus stepStatus(int step) const { return progress->stepStatus(static_cast<qint16>(step)); }
    // Why the executor log could not be opened, or empty when it was.
    const QString& logProblem() const { return log_problem; }

    // Takes standard-error bytes as they arrive from the executor.
    void receiveStandardError(const QByteArray& bytes);

private:
    void markRunning(int step);
    void markDone(int step);
    void markFailed(int step);
    void appendToLog(const QByteArray& bytes);
    void stdoutReady();
    void stderrReady();
    void processRecords(const QStringList& lines);
    void executorFinished(int exit_code, QProcess::ExitStatus exit_status);
    void executorError(QProcess::ProcessError error);
    void executorEnded();
    void step_advance();

    StepProgressWidget* progress;
    ExecutorProcess* executor_process;
    QTimer* advance_timer;
    QFile log_file;
    RecordBuffer record_buffer;
    int current_step = 0;
    bool failed = false;
    QString log_problem;
};

}  // namespace runner
