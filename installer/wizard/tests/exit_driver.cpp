// Runs the real galdren-qt5 entry and plays a user who presses F3 and answers
// the exit question with the answers in WIZARD_EXIT_ANSWERS ("no,yes", ...);
// the answer "install" chooses Install, with a script writer that succeeds.
// After every "no" the wizard must still be on screen, else the program ends
// with status 3; a wrong start (identity, window icon, cursor, loading dialog)
// ends it with status 4. Used by the whole-program exit test.
#include <galdren_wizard/galdren_wizard.h>
#include <galdren_wizard/program_entry.h>
#include <galdren_wizard/script_writer_registry.h>

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int wizard_vanished = 3;
constexpr int wrong_start_state = 4;

QStringList answers;

GaldrenWizard* findWizard()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* wizard = dynamic_cast<GaldrenWizard*>(widget); wizard && wizard->isVisible())
            return wizard;
    }
    return nullptr;
}

// What the entry must have done once the wizard is on screen; empty when all is right.
QString startStateFault(GaldrenWizard* wizard)
{
    if (QCoreApplication::organizationName() != QLatin1String("Tarvel Linux") ||
        QCoreApplication::applicationName() != QLatin1String("Galdren Qt UI") ||
        QCoreApplication::applicationVersion() != QLatin1String("0.9.8"))
        return QStringLiteral("application identity");
    if (!QApplication::windowIcon().availableSizes().contains(QSize(256, 256)) || wizard->windowIcon().isNull())
        return QStringLiteral("window icon");
    if (QApplication::overrideCursor())
        return QStringLiteral("the wait cursor is still set");
    bool loading_hidden = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == QLatin1String("Loading...") && widget->parentWidget() == nullptr)
            loading_hidden = !widget->isVisible();
    }
    if (!loading_hidden)
        return QStringLiteral("the loading dialog is not kept hidden");
    return {};
}

void playUser()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            const QString answer = answers.takeFirst();
            box->button(answer == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No)->click();
            return;
        }
        static bool shown = false;
        GaldrenWizard* wizard = findWizard();
        if (!wizard) {
            if (shown)
                QCoreApplication::exit(wizard_vanished);
            return;
        }
        if (!shown) {
            if (const QString fault = startStateFault(wizard); !fault.isEmpty()) {
                qCritical("wrong start: %s", qPrintable(fault));
                QCoreApplication::exit(wrong_start_state);
                return;
            }
        }
        shown = true;
        if (answers.isEmpty())
            return;
        if (answers.first() == QLatin1String("install")) {
            answers.removeFirst();
            QTimer::singleShot(0, wizard, [wizard] { wizard->accept(); });
            return;
        }
        // Pressed from a fresh event: the question's own event loop must
        // not run inside this timer, which would then stop ticking.
        QTimer::singleShot(0, wizard, [wizard] {
            QApplication::setActiveWindow(wizard);
            QTest::keyClick(wizard, Qt::Key_F3);
        });
    });
    timer->start(20);
}

// Runs whenever an application object is created, still unfinished; once
// its event loop runs, only the GUI application is played, and only once.
void startPlaying()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        static bool playing = false;
        if (playing || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        playing = true;
        playUser();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startPlaying)

// Install succeeds without writing anything.
bool acceptingScriptWriter(GaldrenWizard&) { return true; }

int main(int argc, char** argv)
{
    galdren::register_script_writer(acceptingScriptWriter);
    answers = qEnvironmentVariable("WIZARD_EXIT_ANSWERS").split(',', Qt::SkipEmptyParts);
    return run_galdren_wizard(argc, argv);
}
