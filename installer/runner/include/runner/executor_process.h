// The process through which the runner starts the executor.
#pragma once

#include <QProcess>

namespace runner {

class ExecutorProcess : public QProcess {
public:
    explicit ExecutorProcess(QObject* parent = nullptr);
    ~ExecutorProcess() override;

protected:
    // In the child, before the executor starts: the real group and user ids
    // become the effective ones (group first, while that is still allowed);
    // the child ends with status 126 if either change fails.
    void setupChildProcess() override;
};

}  // namespace runner
