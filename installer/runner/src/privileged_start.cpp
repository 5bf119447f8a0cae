/*
 * Prepares a privileged start: one function finds the option that names a Qt plug-in directory,
 * the other rebuilds the process environment from what cleaned_environment keeps.
 */
#include "runner/privileged_start.h"

#include <QByteArray>
#include <QProcessEnvironment>

#include <cstdlib>
#include <cstring>

#include "runner/child_programs.h"

namespace runner {

bool names_plugin_directory(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (*name != '-')
            continue;
        // Qt takes one dash or two, so either is skipped. The character after the name must then
        // end it or be '=', which leaves out "-platformpluginpathx".
        name += name[1] == '-' ? 2 : 1;
        const std::size_t length = std::strlen("platformpluginpath");
        if (std::strncmp(name, "platformpluginpath", length) == 0 && (name[length] == '\0' || name[length] == '='))
            return true;
    }
    return false;
}

void clean_own_environment()
{
    const QProcessEnvironment kept = cleaned_environment(QProcessEnvironment::systemEnvironment());
    // Read before clearenv, since it is put back afterwards whatever cleaned_environment kept.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    clearenv();
    for (const QString& name : kept.keys())
        setenv(name.toLocal8Bit().constData(), kept.value(name).toLocal8Bit().constData(), 1);
    if (!platform.isEmpty())
        setenv("QT_QPA_PLATFORM", platform.constData(), 1);
}

}  // namespace runner
