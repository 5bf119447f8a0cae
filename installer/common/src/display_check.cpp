/*
 * Finds out whether an X display can be opened, by connecting to it once and disconnecting again.
 * refuse_without_display turns a failure into a line on stderr and exit status 1, and
 * display_problem tries the connection after chosen_platform has settled that the platform is xcb.
 * Command line options win over the environment variables for both platform and display.
 */
#include "galdren_common/display_check.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace galdren {
namespace {

// The value of a GUI application option ("-name value", or with two
// dashes); null when it is not given.
const char* gui_option(int argc, char** argv, const char* name)
{
    const char* value = nullptr;
    // Stops one short of the end, so that a last option without a value is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        const char* argument = argv[i];
        if (std::strncmp(argument, "--", 2) == 0)
            ++argument;
        // Skips the value, which is thus never taken for an option name; the last of repeated
        // options wins.
        if (argument[0] == '-' && std::strcmp(argument + 1, name) == 0)
            value = argv[++i];
    }
    return value;
}

QString translated(const char* text) { return QCoreApplication::translate("DisplayCheck", text); }

}  // namespace

QString chosen_platform(int argc, char** argv)
{
    QString platform = QString::fromLocal8Bit(gui_option(argc, argv, "platform"));
    if (platform.isEmpty())
        platform = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
    // The first of a list of choices, without its options ("offscreen:size=...").
    platform = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    return platform.isEmpty() ? QStringLiteral("xcb") : platform;
}

QString display_problem(int argc, char** argv)
{
    if (chosen_platform(argc, argv) != QLatin1String("xcb"))
        return QString();
    const char* option = gui_option(argc, argv, "display");
    const char* display = option ? option : std::getenv("DISPLAY");
    if (!display || !*display)
        return translated("no display could be opened: DISPLAY is not set");

    xcb_connection_t* connection = xcb_connect(display, nullptr);
    // xcb_connect returns a connection object even on failure, never null, so the error must be
    // asked for and the object released in both cases.
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (opened)
        return QString();
    const QString name = QString::fromLocal8Bit(display);
    return option ? translated("no display could be opened at %1 (given by -display)").arg(name)
                  : translated("no display could be opened at %1 (DISPLAY)").arg(name);
}

std::optional<int> refuse_without_display(const char* program, int argc, char** argv)
{
    const QString problem = display_problem(argc, argv);
    if (problem.isEmpty())
        return std::nullopt;
    std::fprintf(stderr, "%s: %s\n", program, problem.toLocal8Bit().constData());
    return 1;
}

}  // namespace galdren
