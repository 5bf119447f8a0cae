/*
 * Takes the runner from its command line to its exit status. A privileged start is checked and its
 * environment cleaned before any Qt application object exists. A short-lived QCoreApplication then
 * answers what needs no display, and after it is gone the QApplication is built, the command line
 * is parsed again and the wizard runs.
 */
#include "runner/runner_program.h"

#include <galdren_common/display_check.h>
#include <galdren_common/resource_paths.h>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

#include "command_line.h"
#include "runner/child_programs.h"
#include "runner/executor_wizard.h"
#include "runner/privileged_start.h"

namespace runner {
namespace {

// installTranslator does not take ownership, so the caller keeps the translator alive for as long
// as the application uses it. If no file fits the locale, Qt's texts stay untranslated.
void install_qt_translation(QCoreApplication& application, QTranslator& translator)
{
    if (translator.load(QStringLiteral("qt_") + QLocale::system().name(),
                        QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&translator);
}

// Help, version and a bad command line need no display: they are answered
// before the GUI starts. Options that only the GUI application knows
// (-platform, ...) are judged again once it has taken them out. A display
// that cannot be opened is said here too.
std::optional<int> answer_without_display(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTranslator translator;
    install_qt_translation(application, translator);
    const CommandLine command_line = parse_command_line(application.arguments());
    if (!command_line.answer.judged_by_gui_application)
        if (const auto status = galdren::answer_command_line(command_line.answer))
            return status;
    return galdren::refuse_without_display("galdren-run-qt5", argc, argv);
}

}  // namespace

int run_galdren_runner(int argc, char** argv)
{
    if (running_privileged()) {
        if (names_plugin_directory(argc, argv)) {
            std::fputs("galdren-run-qt5: a plug-in directory cannot be given to a privileged runner\n", stderr);
            return 1;
        }
        // Qt reads variables such as QT_PLUGIN_PATH when it looks for plug-ins, so this has to
        // come before the first application object.
        clean_own_environment();
    }
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Qt ends a setuid program when its application object is built, unless this was called
    // before.
    QCoreApplication::setSetuidAllowed(true);
    set_application_identity();
    // The application object inside is destroyed on return; Qt allows one at a time, and the
    // QApplication follows.
    if (const auto status = answer_without_display(argc, argv))
        return *status;

    QApplication application(argc, argv);
    QTranslator translator;
    install_qt_translation(application, translator);
    QApplication::setWindowIcon(QIcon(QLatin1String(galdren::resources::window_icon)));

    const CommandLine command_line = parse_command_line(application.arguments());
    if (const auto status = galdren::answer_command_line(command_line.answer))
        return *status;

    ExecutorWizard wizard(nullptr, command_line.automatic);
    wizard.show();
    return runner_exit_status(wizard, application.exec());
}

// Finish on the error page also ends the event loop with 0, so the failure is asked of the wizard:
// a loop status of 0 with a failed installation gives 1.
int runner_exit_status(const ExecutorWizard& wizard, int loop_status)
{
    return loop_status != 0 || wizard.installationFailed() ? 1 : 0;
}

}  // namespace runner
