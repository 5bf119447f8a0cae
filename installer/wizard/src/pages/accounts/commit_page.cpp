/*
 * Shows a summary of the answers and holds Install back while a launched tool is running.
 * initializePage() composes one rich-text label from the answers record, the hostname field and
 * the chosen-answer helpers. As the wizard's pages are independent, this happens once per page
 * instance, which is why the account page renews this page when the user continues.
 * GaldrenWizard::accept() calls validatePage() before any script is written.
 */
#include "commit_page.h"

#include "script/chosen_answers.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>
#include <galdren_common/keyboard_return.h>

CommitPage::CommitPage(QWidget* parent) : AnswerPage(parent)
{
    setTitle(tr("Begin Installation"));
    setPagePixmap("intro");

    auto* description =
        new QLabel(tr("We have gathered all the information needed to begin installing Tarvel Linux to your computer.  "
                      "Choose 'Install' when you are ready to begin the installation procedure."));
    description->setWordWrap(true);

    summary_label = new QLabel(this);
    summary_label->setFrameShape(QFrame::Panel);
    summary_label->setFrameShadow(QFrame::Sunken);
    summary_label->setTextFormat(Qt::RichText);
    summary_label->setWordWrap(true);
    summary_label->setWhatsThis(
        tr("These are the options you have selected for installation.  "
           "Review them, and then choose Install to begin the installation process on your computer."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addSpacing(10);
    layout->addWidget(summary_label);
    // The summary's paragraphs fill the page: its margins above and below go to them.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), 0, margins.right(), 0);
}

CommitPage::~CommitPage() = default;

// All six values go in through a single arg() call, which substitutes them in one pass. A "%2"
// inside a value therefore stays as it is, whereas chained calls would replace it with the next
// value.
void CommitPage::initializePage()
{
    const GaldrenWizard* wizard = galdrenWizard();
    if (!wizard)
        return;
    // The values go in unescaped, as the answers stand; the passphrase never does.
    summary_label->setText(tr("<br><p><b>Disk Layout:</b> %1</p>\n"
                              "<p><b>Keyboard Layout</b>: %2</p>\n"
                              "<p><b>Networking</b>: %3</p>\n"
                              "<p><b>Time Zone</b>: %4</p>\n"
                              "<p><b>Software Selection</b>: %5</p>\n"
                              "<p><b>Hostname</b>: %6</p>\n"
                              "<p><b>Root Passphrase</b>: <i>[saved]</i></p>\n"
                              "<br>")
                               .arg(diskLayoutText(), QString::fromStdString(chosen_keymap_name(*wizard)),
                                    networkingText(), chosen_time_zone(*wizard), softwareText(),
                                    wizard->field(QStringLiteral("hostname")).toString()));
}

bool CommitPage::validatePage()
{
    const WizardAnswers* answers = this->answers();
    // Without a record there is no list of tools to wait for, so the page does not object.
    if (!answers)
        return true;
    // Only the state Running counts, so a tool that has ended may remain in the list. The list
    // holds plain pointers: a process object has to be taken out before it is deleted.
    const bool tool_running = std::any_of(answers->launched_tools.begin(), answers->launched_tools.end(),
                                          [](const QProcess* tool) { return tool->state() == QProcess::Running; });
    if (!tool_running)
        return true;
    const galdren::KeyboardReturn keyboard_return(this);
    QMessageBox::information(wizard(), tr("Tool(s) Still Running"),
                             tr("You must quit all tools before beginning System Installation."), QMessageBox::Ok);
    return false;
}

// Reads the answers without a null test, like the two functions below. It relies on
// initializePage() returning early without a wizard, and on the wizard setting the answers before
// it adds the page.
QString CommitPage::diskLayoutText() const
{
    const WizardAnswers* answers = this->answers();
    // Here erase_disk stands for automatic partitioning as a whole, and create_disklabel matters
    // only when it is set. For the disk /dev/sda, both true gives "Erase and Partition /dev/sda";
    // erase_disk alone gives "Install to Free Space on /dev/sda".
    if (!answers->erase_disk)
        return QStringLiteral("Custom Partitioning");
    const QString disk = QString::fromStdString(answers->auto_disk);
    if (answers->create_disklabel)
        return QStringLiteral("Erase and Partition %1").arg(disk);
    return QStringLiteral("Install to Free Space on %1").arg(disk);
}

QString CommitPage::networkingText() const
{
    const WizardAnswers* answers = this->answers();
    if (!answers->network_enabled)
        return tr("Disabled");
    // The interface is named only when there was more than one to choose from. With eth0 and wlan0
    // present and wlan0 chosen the text is "Enabled (via wlan0)"; with eth0 alone it is "Enabled".
    if (answers->interfaces.size() > 1)
        return tr("Enabled (via %1)").arg(QString::fromStdString(answers->chosen_auto_iface));
    return tr("Enabled");
}

QString CommitPage::softwareText() const
{
    // There is no default case, so compilers that check enum switches can point out a newly added
    // package type that has no text here.
    switch (answers()->software_type) {
    case PackageType::Standard:
        return tr("Standard");
    case PackageType::Mobile:
        return tr("Mobile");
    case PackageType::Compact:
        return tr("Compact");
    case PackageType::TextOnly:
        return tr("Text-Only");
    case PackageType::Custom:
        return tr("Custom");
    }
    // Reached only by a value outside the enumerators; the summary then shows an empty selection.
    return QString();
}

GALDREN_WIZARD_PAGE(PageId::Commit, CommitPage);
