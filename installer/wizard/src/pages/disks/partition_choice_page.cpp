/*
 * Asks how the chosen disk is to be partitioned and steers the wizard by the answer. Options and
 * descriptions are built hidden, and initializePage reveals them according to the disk named by
 * auto_disk. A click stores the erase flags at once, isComplete lets the wizard go on when
 * something is checked, validatePage asks again before an erase, and nextId picks the following
 * page. The page itself changes no disk; it only sets flags in WizardAnswers.
 */
#include "partition_choice_page.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <galdren_common/keyboard_return.h>

GALDREN_WIZARD_PAGE(PageId::PartitionManipulation, PartitionChoicePage);

namespace {

constexpr int description_indent = 25;
constexpr int layout_spacing = 2;

QLabel* description_label(const QString& text, Qt::TextFormat format)
{
    auto* label = new QLabel(text);
    label->setTextFormat(format);
    label->setIndent(description_indent);
    label->setWordWrap(true);
    // Hidden explicitly, because a child that was never hidden would appear together with the
    // page.
    label->setHidden(true);
    return label;
}

}  // namespace

PartitionChoicePage::PartitionChoicePage(QWidget* parent) : AnswerPage(parent)
{
    setPagePixmap("disk");
    setTitle(tr("Select Partitioning Type"));

    heading = new QLabel(tr("Select the method you wish to use for partitioning %1:"));
    heading->setWordWrap(true);

    // The group must exist before the first addOption call, which adds its button to it.
    options = new QButtonGroup(this);
    options->setExclusive(true);

    erase_description =
        description_label(tr("The entire disk will be erased and then automatically partitioned."
                             "<p><strong>Warning: This will destroy all existing data on the disk.</strong>"),
                          Qt::RichText);
    erase_option = addOption(tr("&Erase and Use Whole Disk"),
                             tr("This option will erase all data currently on the disk, and then configure the "
                                "entire disk to be used for Tarvel Linux."));

    existing_description = description_label(
        tr("No partitions will be modified.  You must select the partition on which you wish to install Tarvel."),
        Qt::PlainText);
    existing_option = addOption(tr("Use Existing &Partition"),
                                tr("This option will allow you to choose a partition already present on the "
                                   "selected disk for installation.  You may select to erase the partition, or "
                                   "install to a partition that is already formatted."));

    manual_description = description_label(tr("Open a partitioning tool."), Qt::PlainText);
    manual_option =
        addOption(tr("&Manual"), tr("This option will open a partition editor for you to manipulate partitions in "
                                    "whatever way you wish.  After you are finished in the partition editor, you will "
                                    "be able to select the mount points of the partitions."));

    connect(options, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &PartitionChoicePage::completeChanged);
    // The flags follow the click, so switching from Erase to another option clears both again.
    // Before the first click they keep whatever value they had.
    connect(erase_option, &QRadioButton::clicked, this, [this] { setDiskFlags(true); });
    connect(existing_option, &QRadioButton::clicked, this, [this] { setDiskFlags(false); });
    connect(manual_option, &QRadioButton::clicked, this, [this] { setDiskFlags(false); });

    auto* layout = new QVBoxLayout(this);
    // Tight rows, so that three options with their descriptions fit the fixed-size window.
    layout->setSpacing(layout_spacing);
    layout->addWidget(heading);
    layout->addStretch();
    // Only the first element spells out its type; the list takes it from there, and the bare
    // braces of the other two convert to the same pair.
    for (auto [option, description] : {std::pair<QRadioButton*, QLabel*>{erase_option, erase_description},
                                       {existing_option, existing_description},
                                       {manual_option, manual_description}}) {
        layout->addWidget(option);
        layout->addWidget(description);
        layout->addStretch();
    }
}

PartitionChoicePage::~PartitionChoicePage() = default;

// The button has no parent until the constructor's layout adopts it. Membership in the group is
// what lets checkedButton, and so isComplete, see it.
QRadioButton* PartitionChoicePage::addOption(const QString& text, const QString& help)
{
    auto* option = new QRadioButton(text);
    option->setWhatsThis(help);
    option->setHidden(true);
    options->addButton(option);
    return option;
}

// Both flags get the same value: erasing the whole disk goes with a new disklabel, the other two
// methods with neither. Without answers the click is not recorded.
void PartitionChoicePage::setDiskFlags(bool erase)
{
    WizardAnswers* answers = this->answers();
    if (!answers)
        return;
    answers->erase_disk = erase;
    answers->create_disklabel = erase;
}

// Finds the record whose node equals auto_disk. Either a label or a file system written straight
// to the disk counts as contents; missing answers count as none.
bool PartitionChoicePage::diskHasContents() const
{
    const WizardAnswers* answers = this->answers();
    if (!answers)
        return false;
    const auto disk = std::find_if(answers->disks.begin(), answers->disks.end(),
                                   [answers](const Galdren::Plattor::Disk& d) { return d.node == answers->auto_disk; });
    // No matching record (never expected): treated like a blank disk.
    return disk != answers->disks.end() && (disk->has_label || disk->has_fs);
}

void PartitionChoicePage::initializePage()
{
    erase_option->setHidden(false);
    erase_description->setHidden(false);
    manual_option->setHidden(false);
    manual_description->setHidden(false);

    // The existing-partition option is revealed only for a disk with a label or a file system,
    // since a blank one has no partition to pick.
    if (diskHasContents()) {
        existing_option->setHidden(false);
        existing_description->setHidden(false);
    } else {
        heading->setText(tr("The disk at %1 does not contain a recognised disklabel or file system.  It may be "
                            "empty, or it may contain data that isn't readable by System Installation.\n\n"
                            "Continuing will erase any data present on the disk, if any."));
    }
    const WizardAnswers* answers = this->answers();
    const QString disk = answers ? QString::fromStdString(answers->auto_disk) : QString();
    heading->setText(heading->text().arg(disk));
}

bool PartitionChoicePage::isComplete() const { return options->checkedButton() != nullptr; }

bool PartitionChoicePage::validatePage()
{
    if (options->checkedButton() != erase_option)
        return true;
    const WizardAnswers* answers = this->answers();
    const QString disk = answers ? QString::fromStdString(answers->auto_disk) : QString();
    const galdren::KeyboardReturn keyboard_return(this);
    // The disk name replaces both %1 marks. An answer other than Yes returns false, which keeps
    // the wizard on this page; the flags set by the click remain until another option is clicked.
    const auto answer = QMessageBox::critical(
        this, tr("Erase Disk"),
        tr("You have chosen to ERASE %1.  All data on %1 will be permanently erased.\n\nDo you wish to continue?")
            .arg(disk),
        QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes;
}

// Erasing falls through to the network pages, because the disk is then partitioned automatically
// and there are no mount points to choose. The same id is returned while nothing is checked, when
// QWizard may already ask for the next page.
int PartitionChoicePage::nextId() const
{
    if (manual_option->isChecked())
        return int(PageId::PartitionManual);
    if (existing_option->isChecked())
        return int(PageId::PartitionMountpoints);
    return int(PageId::NetworkStart);
}
