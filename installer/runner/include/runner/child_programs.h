// How the runner starts its child programs. Run with set-user-ID or
// set-group-ID rights, it must not let its caller choose what runs with
// them: programs are then found only on a fixed system search path and
// start with a cleaned environment.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace runner {

// True when the real and effective user or group ids differ.
bool running_privileged();

// Prepares `process` to run `name`: through the caller's search path
// normally; privileged, only the program found on the fixed system path
// (none found: the start fails) and with a cleaned environment.
void prepare_child(QProcess& process, const QString& name);

// The environment a privileged runner gives its children.
QProcessEnvironment cleaned_environment(const QProcessEnvironment& from);

// The directories searched when privileged.
QString system_search_path();

}  // namespace runner
