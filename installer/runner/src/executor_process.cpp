/*
 * Runs a QProcess whose child, before exec, calls setgid and then setuid with its effective ids,
 * and exits with 126 instead of running the program if either fails.
 */
#include "runner/executor_process.h"

#include <unistd.h>

namespace runner {

ExecutorProcess::ExecutorProcess(QObject* parent) : QProcess(parent) {}

ExecutorProcess::~ExecutorProcess() = default;

void ExecutorProcess::setupChildProcess()
{
    if (setgid(getegid()) != 0 || setuid(geteuid()) != 0)
        _exit(126);
}

}  // namespace runner
