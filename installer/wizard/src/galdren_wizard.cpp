/*
 * Builds the wizard's frame around the pages the registry creates, gives the answer pages a
 * pointer to one shared record, and routes buttons and function keys. Install arrives in accept(),
 * which asks the current page, then runs the registered script writer and closes only if that
 * returns true. Exit arrives in reject(), which asks the user before ending the event loop.
 * renewPage() swaps a page for a fresh instance, so that a page built once can show later answers.
 */
#include "galdren_wizard/galdren_wizard.h"

#include "galdren_wizard/answer_page.h"
#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/script_writer_registry.h"

#include <galdren_common/help_window.h>
#include <galdren_common/keyboard_return.h>
#include <galdren_common/resource_paths.h>
#include <galdren_common/wizard_page.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QShortcut>
#include <QThread>

#include <memory>

extern "C" {
#include <skalibs/tai.h>
}

GaldrenWizard::GaldrenWizard(QWidget* parent)
    : QWizard(parent, Qt::WindowFlags()), arch_choices{
                                              {tr("64-bit x86 (x86_64)"), Arch::x86_64},
                                              {tr("32-bit x86, with MMX (pmmx)"), Arch::pmmx},
                                              {tr("64-bit PowerPC, big-endian (ppc64)"), Arch::ppc64},
                                              {tr("32-bit PowerPC, big-endian (ppc)"), Arch::ppc},
                                              {tr("64-bit ARM, little-endian (aarch64)"), Arch::aarch64},
                                              {tr("32-bit ARMv7, little-endian (armv7)"), Arch::armv7},
                                              {tr("64-bit MIPS, big-endian (mips64)"), Arch::mips64},
                                              {tr("32-bit MIPS, big-endian (mips)"), Arch::mips},
                                              {tr("64-bit MIPS, little-endian (mips64el)"), Arch::mips64el},
                                              {tr("32-bit MIPS, little-endian (mipsel)"), Arch::mipsel},
                                              {tr("Native / Default (UnknownCPU)"), Arch::UnknownCPU},
                                          }
{
    setWindowTitle(tr("Tarvel Linux System Installation"));
    setFixedSize(installer_window_size());

    // With independent pages Qt runs initializePage() only the first time a page instance is shown
    // and does not reset it on Back. A page that has to reflect newer answers must therefore be
    // replaced through renewPage().
    setOption(QWizard::IndependentPages);
    setOption(QWizard::HaveHelpButton);
    setOption(QWizard::NoBackButtonOnStartPage);
    setSizeGripEnabled(false);

    // Answer pages get a pointer to the record here, so the interfaces and architecture stored
    // further down still reach them. Their constructors cannot use the answers, because the
    // pointer is set only after the page has been built.
    addRegisteredPages();
    connect(this, &QWizard::helpRequested, this, &GaldrenWizard::showHelp);
    setUpButtons();

    answers_.interfaces = probe_interfaces();

    // Deadlines of the wireless control follow the monotonic clock from now
    // on, so setting the system clock later does not disturb them.
    if (!tain_now_set_stopwatch_g())
        qDebug("the monotonic clock cannot be read; deadlines follow the wall clock");

    answers_.arch = build_arch();
}

// The wait has to happen in this body: the child objects, with any thread objects among them, are
// deleted by the base class destructors afterwards.
GaldrenWizard::~GaldrenWizard() { waitForWorkerThreads(); }

void GaldrenWizard::addRegisteredPages()
{
    // Ids without a factory are passed over, so gaps in the range do no harm. The order of
    // registration does not matter either, since QWizard keeps its pages sorted by id.
    for (int id = first_page_id; id <= last_page_id; ++id) {
        if (QWizardPage* page = galdren::create_page(PageId(id)))
            takePage(PageId(id), page);
    }
}

void GaldrenWizard::takePage(PageId id, QWizardPage* page)
{
    // The answers go in before setPage(), so the page has them before the wizard can show it. A
    // page that is no AnswerPage is added as it is.
    if (auto* answering = dynamic_cast<AnswerPage*>(page))
        answering->setAnswers(&answers_);
    setPage(int(id), page);
}

void GaldrenWizard::setUpButtons()
{
    setButtonText(HelpButton, tr("&Help (F1)"));
    setButtonText(CancelButton, tr("E&xit (F3)"));
    setButtonText(BackButton, tr("< &Back (F6)"));
    setButtonText(NextButton, tr("Co&ntinue > (F8)"));
    setButtonText(FinishButton, tr("&Install (F10)"));

    button(HelpButton)->setWhatsThis(tr("Activates the Help screen."));
    button(CancelButton)->setWhatsThis(tr("Prompts to close System Installation."));
    button(BackButton)->setWhatsThis(tr("Goes back to the previous page of System Installation."));
    button(NextButton)->setWhatsThis(tr("Goes forward to the next page of System Installation."));
    button(FinishButton)->setWhatsThis(tr("Completes the information gathering phase of System Installation."));

    // Each shortcut copies its button's What's This text when it is created, so these calls must
    // stay below the texts.
    f1_shortcut = addButtonShortcut(Qt::Key_F1, HelpButton);
    f3_shortcut = addButtonShortcut(Qt::Key_F3, CancelButton);
    f6_shortcut = addButtonShortcut(Qt::Key_F6, BackButton);
    f8_shortcut = addButtonShortcut(Qt::Key_F8, NextButton);
    f10_shortcut = addButtonShortcut(Qt::Key_F10, FinishButton);
}

QShortcut* GaldrenWizard::addButtonShortcut(int key, WizardButton which)
{
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    // Window context keeps the key quiet while another window, such as a message box over the
    // wizard, is the active one.
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setWhatsThis(button(which)->whatsThis());
    connect(shortcut, &QShortcut::activated, this, [this, which] {
        // A hidden or disabled button (Install before the last page) stays untouched.
        QAbstractButton* target = button(which);
        if (target->isVisible() && target->isEnabled())
            target->click();
    });
    return shortcut;
}

// Runs when Install is pressed. The wizard stays open in three cases: the page refuses, no writer
// is registered, or the writer returns false.
void GaldrenWizard::accept()
{
    // The current page may refuse (a tool still running): then nothing is written.
    if (!validateCurrentPage())
        return;
    const galdren::ScriptWriter write_script = galdren::registered_script_writer();
    if (!write_script) {
        qDebug("no installation script writer is linked in; nothing to install");
        return;
    }
    // The page was asked above; the wizard's own finishing would ask again.
    if (write_script(*this))
        QDialog::done(QDialog::Accepted);
}

// Stands in for QWizard's own cancelling, so Escape and the window's close button ask the same
// question as Exit. Yes makes the event loop return 1; No is the default and leaves the wizard as
// it was.
void GaldrenWizard::reject()
{
    const galdren::KeyboardReturn keyboard_return(this);
    const auto answer = QMessageBox::question(this, tr("Exit Tarvel Linux System Installation"),
                                              tr("Tarvel Linux has not yet been set up on your computer.  Exiting will "
                                                 "reboot your computer.  Do you wish to exit?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        QCoreApplication::exit(1);
}

void GaldrenWizard::showHelp()
{
    const int id = currentId();
    const auto topic = help_topics.find(id);
    if (topic == help_topics.end()) {
        qDebug().nospace() << "no help available for " << id;
        const galdren::KeyboardReturn keyboard_return(this);
        QMessageBox::warning(
            this, tr("No Help Available"),
            tr("Help is not available for the current page.  Consult the Installation Handbook for more information."),
            QMessageBox::Ok);
        return;
    }
    // A topic's value is only the middle part of the path; the directory and suffix are added
    // around it.
    QFile help(QLatin1String(galdren::resources::help_directory) + topic->second +
               QLatin1String(galdren::resources::help_suffix));
    if (!help.open(QIODevice::ReadOnly))
        qDebug().noquote() << "cannot open" << help.fileName();
    const galdren::KeyboardReturn keyboard_return(this);
    // The window is given a pointer to a file on the stack. That holds because exec() returns only
    // once the window is closed, and the window, declared later, is destroyed before the file.
    GaldrenHelpWindow window(&help, this, false);
    window.setModal(true);
    window.exec();
}

// Replaces the page under `id` with a new one from the registry. Removing a page does not delete
// it, so `old_page` decides whether it is deleted here or left to whoever holds it. If no factory
// is registered for the id, the old page still goes and nothing takes its place.
void GaldrenWizard::renewPage(PageId id, OldPage old_page)
{
    // The wizard sets its buttons when a page is removed, not when one is
    // added. While the last page is away, a stand-in after it keeps the page
    // before from passing for the last one (with Install instead of
    // Continue); removing the stand-in sets the buttons for the pages as
    // they now are.
    std::unique_ptr<QWizardPage> stand_in;
    const QList<int> ids = pageIds();
    if (!ids.isEmpty() && ids.last() == int(id)) {
        stand_in = std::make_unique<QWizardPage>();
        setPage(int(id) + 1, stand_in.get());
    }
    if (QWizardPage* old = page(int(id))) {
        removePage(int(id));
        // Deletion waits for the event loop, so a call still running in the old page can return
        // first.
        if (old_page == OldPage::Delete)
            old->deleteLater();
    }
    if (QWizardPage* fresh = galdren::create_page(id))
        takePage(id, fresh);
    if (stand_in)
        removePage(int(id) + 1);
}

void GaldrenWizard::waitForWorkerThreads()
{
    // A page's worker (the disk probe) may still run when the wizard goes;
    // its thread object must not be destroyed under it.
    for (QThread* thread : findChildren<QThread*>()) {
        // The search is recursive, so threads owned by a page are found as well. The request only
        // sets a flag that the worker has to look at, and wait() has no time limit: closing takes
        // as long as the worker needs to finish.
        thread->requestInterruption();
        thread->wait();
    }
}
