#include "galdren_wizard/program_entry.h"

#include "command_line.h"
#include "galdren_wizard/galdren_wizard.h"
#include "wait_dialog.h"

#include <galdren_common/display_check.h>
#include <galdren_common/resource_paths.h>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own texts in the system's language, when a translation is installed.
void install_qt_translation(QCoreApplication& application, QTranslator& translator)
{
    if (translator.load(QStringLiteral("qt_") + QLocale::system().name(),
                        QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&translator);
}

// Help, version and a bad command line need no display: they are answered
// before the GUI starts. Options that only the GUI application knows
// (-platform, -style, ...) are judged again once it has taken them out.
// A display that cannot be opened is said here too.
std::optional<int> answer_without_display(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTranslator translator;
    install_qt_translation(application, translator);
    const galdren::CommandLineAnswer answer = parse_command_line(application.arguments());
    if (!answer.judged_by_gui_application)
        if (const auto status = galdren::answer_command_line(answer))
            return status;
    return galdren::refuse_without_display("galdren-qt5", argc, argv);
}

}  // namespace

int run_galdren_wizard(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    set_application_identity();
    if (const auto status = answer_without_display(argc, argv))
        return *status;

    QApplication application(argc, argv);
    QTranslator translator;
    install_qt_translation(application, translator);

    WaitDialog wait;
    wait.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);

    QApplication::setWindowIcon(QIcon(QLatin1String(galdren::resources::window_icon)));
    if (const auto status = galdren::answer_command_line(parse_command_line(application.arguments())))
        return *status;

    GaldrenWizard wizard;
    wait.hide();
    QApplication::restoreOverrideCursor();
    wizard.show();
    return application.exec();
}
