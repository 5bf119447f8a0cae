#include "runner/child_programs.h"

#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

namespace runner {
namespace {

// Variables a terminal or the executor needs and that cannot change which
// program runs or what code it loads.
const char* const kKeptVariables[] = {"DISPLAY", "XAUTHORITY", "LANG", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "TERM"};

}  // namespace

bool running_privileged() { return getuid() != geteuid() || getgid() != getegid(); }

QString system_search_path() { return QStringLiteral("/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"); }

QProcessEnvironment cleaned_environment(const QProcessEnvironment& from)
{
    QProcessEnvironment cleaned;
    for (const char* name : kKeptVariables) {
        const QString key = QLatin1String(name);
        if (from.contains(key))
            cleaned.insert(key, from.value(key));
    }
    cleaned.insert(QStringLiteral("PATH"), system_search_path());
    return cleaned;
}

void prepare_child(QProcess& process, const QString& name)
{
    if (!running_privileged()) {
        process.setProgram(name);
        return;
    }
    const QString found = QStandardPaths::findExecutable(name, system_search_path().split(QLatin1Char(':')));
    // Without a trusted copy the program stays empty: the start fails
    // instead of falling back to the caller's PATH.
    process.setProgram(found);
    process.setProcessEnvironment(cleaned_environment(QProcessEnvironment::systemEnvironment()));
}

}  // namespace runner
