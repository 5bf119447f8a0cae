// Page 0 of the runner: starts the executor, logs its output, follows its
// records over seven steps and moves on when it has ended.
#pragma once

#include <galdren_common/step_progress_widget.h>
#include <galdren_common/wizard_page.h>

#include <QFile>

#include <array>
#include <QProcess>
#include <QString>

#include "runner/executor_records.h"

class QTimer;

namespace runner {

class ExecutorProcess;

class ExecutePage : public GaldrenWizardPage {
public:
    explicit ExecutePage(QWidget *parent = nullptr);
    ~ExecutePage() override;

    int nextId() const override;

    int currentStep() const { return current_step; }
    bool hasFailed() const { return failed; }
    // The status last given to `step` (0 to 6).
    StepStatus stepStatus(int step) const { return statuses.at(static_cast<std::size_t>(step)); }
    // Why the executor log could not be opened, or empty when it was.
    const QString &logProblem() const { return log_problem; }

    // Takes standard-error bytes as they arrive from the executor.
    void receiveStandardError(const QByteArray &bytes);

private:
    void setStatus(int step, StepStatus status);
    void markRunning(int step);
    void markDone(int step);
    void markFailed(int step);
    void appendToLog(const QByteArray &bytes);
    void stdoutReady();
    void stderrReady();
    void processRecords(const QStringList &lines);
    void executorFinished(int exit_code, QProcess::ExitStatus exit_status);
    void executorError(QProcess::ProcessError error);
    void executorEnded();
    void step_advance();

    StepProgressWidget *progress;
    ExecutorProcess *executor_process;
    QTimer *advance_timer;
    QFile log_file;
    RecordBuffer record_buffer;
    int current_step = 0;
    bool failed = false;
    std::array<StepStatus, kStepCount> statuses{};
    QString log_problem;
};

}  // namespace runner
