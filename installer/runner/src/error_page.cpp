/*
 * Builds the page for a failed installation and carries out its button actions. On entry it reads
 * the current step from the execute page, which must be page 0 of the wizard, and looks up the
 * matching texts. The log viewer is modal and lasts for one call, whereas a terminal runs beside
 * the wizard as a child process that reports back through signals. Without an execute page the
 * texts stay as they are.
 */
#include "runner/error_page.h"

#include <galdren_common/help_window.h>
#include <galdren_common/keyboard_return.h>

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QWizard>
#include <QVBoxLayout>

#include <cerrno>

#include "error_texts.h"
#include "runner/child_programs.h"
#include "runner/execute_page.h"
#include "runner/installation_data.h"
#include "runner/log_paths.h"

namespace runner {
namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks of the failure texts, or their
// translations are not found.
QString translated(const char* text) { return QCoreApplication::translate("ErrorPage", text); }

QPushButton* action_button(const char* text, const char* help, QWidget* parent)
{
    auto* button = new QPushButton(translated(text), parent);
    button->setWhatsThis(translated(help));
    return button;
}

// What the log viewer says in place of, or above, the log.
QString log_notice(const QFile& log, const ExecutePage* execute_page)
{
    // Tested first, as an unopened file has no log text to put a notice above. The two-argument
    // arg() fills both places in one pass, so a "%2" within the file name is left alone.
    if (!log.isOpen())
        return translated("The installation log %1 could not be opened: %2").arg(log.fileName(), log.errorString());
    // The log may be readable now although the execute page could not open it; the line feeds part
    // this notice from the log text.
    if (execute_page && !execute_page->logProblem().isEmpty())
        return translated("The installation log %1 could not be written during this installation: %2\n\n")
            .arg(log.fileName(), execute_page->logProblem());
    return {};
}

}  // namespace

ErrorPage::ErrorPage(QWidget* parent) : GaldrenWizardPage(parent)
{
    setTitle(translated("Installation Couldn't Finish"));
    setPagePixmap("intro");
    setFinalPage(true);

    // Stays visible until describeFailure gets a step that has texts.
    summary_label = new QLabel(QStringLiteral("I am Error."));
    summary_label->setWordWrap(true);
    details_label = new QLabel;
    details_label->setWordWrap(true);

    QPushButton* view = action_button(
        "&View Log", "Opens a log viewer, in which you can examine the contents of the installation log file.", this);
    QPushButton* save =
        action_button("&Save Script/Log...",
                      "Allows you to save the GaldrenScript and installation log files to removable media.", this);
    QPushButton* terminal = action_button(
        "Open &Terminal", "Opens a terminal, to allow you to run commands from the installation environment.", this);
    connect(view, &QPushButton::clicked, this, &ErrorPage::viewLog);
    connect(save, &QPushButton::clicked, this, [this] { saveData(this); });
    connect(terminal, &QPushButton::clicked, this, &ErrorPage::openTerminal);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(view);
    buttons->addWidget(save);
    buttons->addWidget(terminal);

    auto* layout = new QVBoxLayout;
    layout->addWidget(summary_label);
    layout->addStretch();
    layout->addWidget(details_label);
    layout->addLayout(buttons);
    // Makes the page the parent of the two labels, which were created without one.
    setLayout(layout);
}

ErrorPage::~ErrorPage() = default;

void ErrorPage::initializePage()
{
    const auto* execute_page = dynamic_cast<const ExecutePage*>(wizard() ? wizard()->page(0) : nullptr);
    if (execute_page)
        describeFailure(execute_page->currentStep());
}

void ErrorPage::describeFailure(int step)
{
    const FailureTexts* texts = failure_texts(step);
    if (!texts)
        return;
    summary_label->setText(translated(texts->summary));
    details_label->setText(translated(texts->details));
}

QString ErrorPage::summaryText() const { return summary_label->text(); }

QString ErrorPage::detailsText() const { return details_label->text(); }

void ErrorPage::viewLog()
{
    QFile log{QString::fromLatin1(kExecutorLog)};
    // The result is not tested here: log_notice asks isOpen() and words the failure.
    log.open(QIODevice::ReadOnly);
    const galdren::KeyboardReturn keyboard_return(this);
    // Works on the local file, so log is declared before it and closed only after exec() has
    // returned.
    GaldrenHelpWindow viewer(&log, this, true);
    const auto* execute_page = dynamic_cast<const ExecutePage*>(wizard() ? wizard()->page(0) : nullptr);
    const QString notice = log_notice(log, execute_page);
    if (!notice.isEmpty()) {
        if (auto* text = viewer.findChild<QTextEdit*>())
            text->setPlainText(notice + text->toPlainText());
        if (viewer.windowTitle().isEmpty())
            viewer.setWindowTitle(log.fileName());
    }
    viewer.exec();
    log.close();
}

void ErrorPage::openTerminal()
{
    auto* terminal = new QProcess(this);
    // Both signals are connected before start(), which can itself report a failure: if
    // prepare_child left the program empty, it emits FailedToStart, shown as code 0.
    connect(terminal, &QProcess::errorOccurred, this,
            [this, terminal](QProcess::ProcessError error) { terminal_error(terminal, error); });
    connect(terminal, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, terminal] { terminal_finished(terminal); });
    prepare_child(*terminal, QStringLiteral("xterm"));
    terminal->setArguments({QStringLiteral("-fa"), QStringLiteral("Liberation Mono"), QStringLiteral("-fs"),
                            QStringLiteral("12"), QStringLiteral("-bg"), QStringLiteral("DarkGreen"),
                            QStringLiteral("-fg"), QStringLiteral("White")});
    // Runs the program set by prepare_child; the overload that takes a program name would replace
    // it.
    terminal->start(QIODevice::ReadWrite);
}

void ErrorPage::terminal_error(QProcess*, QProcess::ProcessError error)
{
    // Read before the dialog is built, since that work can change errno.
    const int system_error = errno;
    const galdren::KeyboardReturn keyboard_return(this);
    QMessageBox::critical(this, translated("Could Not Open Terminal"),
                          translated("Code %1 while attempting to open a terminal (le=%2).")
                              .arg(static_cast<int>(error))
                              .arg(system_error),
                          QMessageBox::Ok);
}

// This runs inside a signal of the process itself, so deletion has to wait for the event loop. A
// process that never started sends no finished signal and remains a child of the page until the
// page is destroyed.
void ErrorPage::terminal_finished(QProcess* terminal) { terminal->deleteLater(); }

}  // namespace runner
