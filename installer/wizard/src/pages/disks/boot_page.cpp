/*
 * Offers the boot loader choice and, in a folded section, the kernel choice, and stores each click
 * at once in the shared WizardAnswers. The kernel buttons are preselected from the stored answer
 * without a click, so showing the page leaves that answer alone, whereas the boot loader answer is
 * rewritten whenever the page is initialized. The code tolerates a null answers pointer, in which
 * case a choice stays on screen only.
 */
#include "boot_page.h"

#include "pages/intro/section.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

GALDREN_WIZARD_PAGE(PageId::Startup, BootPage);

namespace {

// Explicit ids let setInstallBootloader tell the two buttons apart; ids that QButtonGroup hands
// out itself are negative and start at -2.
constexpr int install_id = 1;
constexpr int no_install_id = 0;
constexpr int section_animation_ms = 100;
// These strings are both what is stored in kernel_package and what initializePage compares it
// with, so a changed package name belongs here.
constexpr char stable_kernel[] = "vessa-kernel";
constexpr char mainline_kernel[] = "mainline-kernel";

}  // namespace

BootPage::BootPage(QWidget* parent) : AnswerPage(parent)
{
    setTitle(tr("Startup Configuration"));
    setPagePixmap("software");

    auto* label = new QLabel(
        tr("<p>By default, Tarvel Linux will install a bootloader to your hard disk.  If you will be using multiple "
           "operating systems on this computer (not common), you may need to select \"Do not install a boot "
           "loader\".</p><p><strong>Most users should choose the default.</strong></p><p>Do you want to install a "
           "bootloader?</p>"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);

    bootloader_options = new QButtonGroup(this);
    install_option = new QRadioButton(tr("&Install a boot loader."));
    install_option->setWhatsThis(tr("This option will install a bootloader to your hard disk, replacing any other "
                                    "bootloader if present."));
    auto* no_install_option = new QRadioButton(tr("&Do not install a boot loader."));
    no_install_option->setWhatsThis(tr("This option will not install a bootloader to your hard disk.  You may be "
                                       "required to configure a bootloader yourself before your computer will start "
                                       "up properly."));
    bootloader_options->addButton(install_option, install_id);
    bootloader_options->addButton(no_install_option, no_install_id);
    // idClicked answers to user clicks and to click(), but not to setChecked; initializePage
    // relies on this.
    connect(bootloader_options, &QButtonGroup::idClicked, this, &BootPage::setInstallBootloader);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addSpacing(25);
    layout->addWidget(install_option);
    layout->addWidget(no_install_option);
    // The kernel choice is offered folded away below the common question.
    layout->addStretch();
    layout->addWidget(buildKernelSection());
}

BootPage::~BootPage() = default;

// The section is created without a parent and gets one when the constructor adds it to the page's
// layout. The group is not a widget in that layout, so it is given the page as its parent
// directly.
QWidget* BootPage::buildKernelSection()
{
    auto* section = new Section(QStringLiteral("Kernel options"), section_animation_ms);

    kernel_options = new QButtonGroup(this);
    kernel_options->setExclusive(true);
    stable_option = new QRadioButton(tr("Use the &stable kernel."));
    stable_option->setWhatsThis(tr("This option will install the LTS version of the Linux kernel, which is well "
                                   "supported and thoroughly tested.  However, it may not support the newest "
                                   "hardware options."));
    mainline_option = new QRadioButton(tr("Use the &mainline kernel. (Potentially unstable)"));
    mainline_option->setWhatsThis(tr("This option will install the latest version of the Linux kernel, which has "
                                     "not been as thoroughly tested as the stable kernel.  Use this option if you "
                                     "have hardware that requires a newer kernel version than LTS."));
    kernel_options->addButton(stable_option);
    kernel_options->addButton(mainline_option);
    connect(stable_option, &QRadioButton::clicked, this, [this] { setKernelPackage(stable_kernel); });
    connect(mainline_option, &QRadioButton::clicked, this, [this] { setKernelPackage(mainline_kernel); });

    auto* content = new QVBoxLayout;
    content->addWidget(stable_option);
    content->addWidget(mainline_option);
    section->setContentLayout(content);
    return section;
}

void BootPage::initializePage()
{
    // click() is used rather than setChecked because it also emits idClicked, so
    // install_bootloader becomes true even if the user touches nothing. An earlier choice not to
    // install is replaced here.
    install_option->click();

    const WizardAnswers* answers = this->answers();
    if (!answers)
        return;
    // A stored package that is neither of the two selects no button here and stays stored until
    // the user clicks one.
    if (answers->kernel_package == stable_kernel)
        stable_option->setChecked(true);
    else if (answers->kernel_package == mainline_kernel)
        mainline_option->setChecked(true);
}

void BootPage::setInstallBootloader(int id)
{
    // Id 1 stores true and id 0 stores false.
    if (WizardAnswers* answers = this->answers())
        answers->install_bootloader = id != no_install_id;
}

void BootPage::setKernelPackage(const char* package)
{
    if (WizardAnswers* answers = this->answers())
        answers->kernel_package = package;
}
