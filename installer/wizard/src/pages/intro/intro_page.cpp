/*
 * Builds the welcome page and a menu button whose entries start outside programs or open the
 * options dialog. Every program passes through startTool, which starts it without waiting, and
 * recordTool, which lists it in the shared answers. The partition editor takes a longer route
 * between those two calls, because it may need a second attempt before it is recorded.
 */
#include "intro_page.h"

#include "adv_opts_dialog.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <galdren_common/keyboard_return.h>

GALDREN_WIZARD_PAGE(PageId::Intro, IntroPage);

namespace {

// An absolute path, so the run through sudo and the direct run start the same program.
const QString partition_editor = QStringLiteral("/usr/bin/partitionmanager");
// In milliseconds: the longest time launchPartitionEditor blocks the user interface, 30 seconds.
constexpr int sudo_start_timeout_ms = 30000;

}  // namespace

IntroPage::IntroPage(QWidget* parent) : AnswerPage(parent), toolButton(new QPushButton(tr("Launch &Tool..."), this))
{
    setPagePixmap("intro");
    setTitle(tr("Welcome to Tarvel Linux"));

    toolButton->setWhatsThis(tr("Displays a menu of utilities that you can launch from the Installation Environment."));
    // The button is the menu's parent because setMenu does not take ownership; the button deletes
    // the menu with itself.
    auto* toolMenu = new QMenu(QStringLiteral("&Tools"), toolButton);
    connect(toolMenu->addAction(QStringLiteral("&Terminal")), &QAction::triggered, this, [this] {
        launchTool(QStringLiteral("xterm"),
                   {QStringLiteral("-fa"), QStringLiteral("Liberation Mono"), QStringLiteral("-fs"),
                    QStringLiteral("12"), QStringLiteral("-bg"), QStringLiteral("DarkGreen"), QStringLiteral("-fg"),
                    QStringLiteral("White")});
    });
    connect(toolMenu->addAction(QStringLiteral("&Partition Editor")), &QAction::triggered, this,
            [this] { launchPartitionEditor(); });
    connect(toolMenu->addAction(QStringLiteral("&Web Browser")), &QAction::triggered, this,
            [this] { launchTool(QStringLiteral("netsurf-gtk3"), {}); });
    connect(toolMenu->addAction(QStringLiteral("&Advanced Options")), &QAction::triggered, this,
            [this] { showAdvancedOptions(); });
    toolButton->setMenu(toolMenu);

    auto* descLabel = new QLabel(
        tr("Thank you for choosing the reliable, secure, libre Tarvel Linux operating environment.  Installation will "
           "take about 15-30 minutes.\n\n"
           "When you're ready to answer a few questions, choose Continue or press the F8 key.  To learn more about the "
           "installation procedure, choose Help or press the F1 key at any time.\n\n"
           "System Installation will not modify any data or settings on your computer until the final step.  To exit "
           "without modifying your computer, choose Exit or press the F3 key.\n\n"
           "If you cannot use a mouse, you may press the Tab key to cycle between input fields.  The currently "
           "selected field will be highlighted."),
        this);
    descLabel->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(descLabel);
    layout->addStretch();
    layout->addWidget(toolButton, 0, Qt::AlignCenter);
}

IntroPage::~IntroPage() = default;

// Returns at once, before the program is known to run. The page owns the process object, and
// destroying a QProcess kills a program that is still running.
QProcess* IntroPage::startTool(const QString& program, const QStringList& arguments)
{
    // Nothing reads the tool's output; a tool that fails to start stays listed, not running.
    auto* tool = new QProcess(this);
    tool->start(program, arguments, QIODevice::ReadWrite);
    return tool;
}

void IntroPage::recordTool(QProcess* tool)
{
    // Without answers the tool still runs but is not listed.
    if (WizardAnswers* answers = this->answers())
        answers->launched_tools.append(tool);
}

void IntroPage::launchTool(const QString& program, const QStringList& arguments)
{
    recordTool(startTool(program, arguments));
}

void IntroPage::launchPartitionEditor()
{
    QProcess* tool = startTool(QStringLiteral("sudo"), {partition_editor});
    // Both tests matter. A timeout alone leaves the error at Timedout, and sudo may still be
    // starting, so nothing is started twice. Only when sudo itself cannot be started is the editor
    // run directly, on the same process object.
    if (!tool->waitForStarted(sudo_start_timeout_ms) && tool->error() == QProcess::FailedToStart)
        tool->start(partition_editor, {}, QIODevice::ReadWrite);
    // Recorded after the retry, so either route leaves a single entry.
    recordTool(tool);
}

void IntroPage::showAdvancedOptions()
{
    const GaldrenWizard* wizard = galdrenWizard();
    // The dialog needs the wizard's architecture choices, so without a wizard none is opened.
    if (!wizard)
        return;
    // Declared before the dialog, so it is destroyed after the dialog is gone.
    const galdren::KeyboardReturn keyboard_return(this);
    AdvOptsDialog dialog(*answers(), wizard->arch_choices, this);
    dialog.exec();
}
