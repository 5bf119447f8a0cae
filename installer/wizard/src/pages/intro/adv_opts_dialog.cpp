/*
 * Builds a form from the wizard's answers and writes it back only when Save is clicked; Cancel
 * leaves the answers untouched. Choosing another architecture refills the sub-architecture box at
 * once, still without storing anything. Save is enabled only while each URL line is a single word.
 * The handlers keep a reference to the answers, which must therefore outlive the dialog.
 */
#include "adv_opts_dialog.h"

#include "galdren_wizard/wizard_answers.h"
#include "one_word.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int url_edit_height = 70;
constexpr int group_spacing = 25;

QTextEdit* new_url_edit(const QStringList& urls, QWidget* parent)
{
    auto* edit = new QTextEdit(parent);
    // Pasted text loses its formatting, so the edit holds nothing but the plain lines that
    // urls_of() splits.
    edit->setAcceptRichText(false);
    edit->setPlainText(urls.join('\n'));
    edit->setFixedHeight(url_edit_height);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return edit;
}

// One URL a line; lines left empty name no URL.
QStringList urls_of(const QTextEdit* edit) { return edit->toPlainText().split('\n', Qt::SkipEmptyParts); }

// Each URL is one word of its script line.
bool holds_one_word_lines(const QTextEdit* edit)
{
    // The named list is needed because begin() and end() must belong to the same object. With no
    // URLs all_of() is true, so an emptied edit does not block Save.
    const QStringList urls = urls_of(edit);
    return std::all_of(urls.begin(), urls.end(), is_one_word);
}

// The form scrolls where the screen is too short for it, so that Save and
// Cancel stay in view; it asks for the room to show it whole.
class FormScrollArea : public QScrollArea {
public:
    FormScrollArea(QWidget* form, QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(form);
        // With the horizontal bar switched off, anything wider than the area would be out of
        // reach. The minimum therefore covers the form and the vertical bar: 400 pixels of form
        // and a bar of 15 give 415.
        setMinimumWidth(form->minimumSizeHint().width() + scroll_bar_width());
    }

    // QScrollArea limits its own hint to a size based on the font. This one asks for the whole
    // form instead: 500 by 700 with a bar of 15 becomes 515 by 700.
    QSize sizeHint() const override { return widget()->sizeHint() + QSize(scroll_bar_width(), 0); }

private:
    int scroll_bar_width() const { return verticalScrollBar()->sizeHint().width(); }
};

// The dialog's natural size, as far as the screen's free area allows.
void fit_to_screen(QDialog& dialog)
{
    const QWidget* parent = dialog.parentWidget();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Width and height are limited separately: a hint of 700 by 900 on a free area of 1280 by 720
    // gives 700 by 720.
    dialog.resize(dialog.sizeHint().boundedTo(screen->availableGeometry().size()));
}

}  // namespace

// The result is never empty: architectures other than ppc64 get the single entry "None", so the
// box filled from it has a current item to save.
std::vector<std::pair<QString, Subarch>> subarch_choices(Arch arch)
{
    if (arch == Arch::ppc64) {
        return {
            {QStringLiteral("PowerMac"), Subarch::PowerMac},
            {QStringLiteral("PowerNV"), Subarch::PowerNV},
            {QStringLiteral("pSeries"), Subarch::pSeries},
        };
    }
    return {{QStringLiteral("None"), Subarch::NoSubarch}};
}

// When the stored sub-architecture is not offered, the first entry stays current, as a combo box
// selects the first item it receives. With PowerNV stored, leaving ppc64 shows "None", and
// returning to it selects PowerNV again, because the answers do not change before Save.
void fill_subarch_box(QComboBox* box, Arch arch, const WizardAnswers& answers)
{
    box->clear();
    for (const auto& [label, value] : subarch_choices(arch)) {
        box->addItem(label, int(value));
        if (value == answers.subarch)
            box->setCurrentText(label);
    }
}

AdvOptsDialog::AdvOptsDialog(WizardAnswers& answers, const std::vector<std::pair<QString, Arch>>& arch_choices,
                             QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("System Installation Advanced Options"));

    auto* warningLabel = new QLabel(
        tr("<b>WARNING</b>: Modifying <u>any</u> of the settings on this page may cause installation to fail."), this);
    warningLabel->setTextFormat(Qt::RichText);

    auto* versionLabel = new QLabel(tr("&Version to install:"), this);
    auto* versionEdit = new QLineEdit(QString::fromStdString(answers.version), this);
    // A line edit does not own its validator; with the edit as its parent it is deleted together
    // with it.
    versionEdit->setValidator(new OneWordValidator(versionEdit));  // one word of the script
    versionLabel->setBuddy(versionEdit);

    auto* repoLabel = new QLabel(tr("URLs for package &repositories:"), this);
    auto* repoEdit = new_url_edit(answers.repository_urls, this);
    repoLabel->setBuddy(repoEdit);

    auto* signingLabel = new QLabel(tr("URLs for package &signing keys:  (<i>must begin with https:</i>)"), this);
    signingLabel->setTextFormat(Qt::RichText);
    auto* signingEdit = new_url_edit(answers.signing_key_urls, this);
    signingLabel->setBuddy(signingEdit);

    auto* archLabel = new QLabel(tr("Target CPU &architecture:"), this);
    auto* archBox = new QComboBox(this);
    archBox->setEditable(false);
    // Enum values are kept as int item data, which the handlers below cast back. If the stored
    // architecture is not among the choices, the first one stays current.
    for (const auto& [label, value] : arch_choices) {
        archBox->addItem(label, int(value));
        if (value == answers.arch)
            archBox->setCurrentText(label);
    }
    archLabel->setBuddy(archBox);

    auto* subarchLabel = new QLabel(tr("Sub-architecture (if applicable):"), this);
    auto* subarchBox = new QComboBox(this);
    subarchBox->setEditable(false);
    fill_subarch_box(subarchBox, answers.arch, answers);
    subarchLabel->setBuddy(subarchBox);

    // Connected only now, so that filling the boxes above runs no handler.
    connect(archBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [archBox, subarchBox, &answers](int index) {
                fill_subarch_box(subarchBox, Arch(archBox->itemData(index).toInt()), answers);
            });

    auto* saveButton = new QPushButton(tr("&Save"), this);
    auto* cancelButton = new QPushButton(tr("&Cancel"), this);
    connect(saveButton, &QPushButton::clicked, this,
            [this, &answers, archBox, subarchBox, versionEdit, repoEdit, signingEdit] {
                // Both boxes are read together. The sub-architecture box was refilled at the last
                // change of architecture, so the stored pair belongs together.
                answers.arch = Arch(archBox->currentData().toInt());
                answers.subarch = Subarch(subarchBox->currentData().toInt());
                answers.version = versionEdit->text().toStdString();
                answers.repository_urls = urls_of(repoEdit);
                answers.signing_key_urls = urls_of(signingEdit);
                accept();
            });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A URL with white space in it would break its script line: not saved.
    const auto allow_save = [saveButton, repoEdit, signingEdit] {
        saveButton->setEnabled(holds_one_word_lines(repoEdit) && holds_one_word_lines(signingEdit));
    };
    connect(repoEdit, &QTextEdit::textChanged, this, allow_save);
    connect(signingEdit, &QTextEdit::textChanged, this, allow_save);
    // Called once by hand, because textChanged has not fired for the URLs the edits were filled
    // with before the connection.
    allow_save();

    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->addWidget(cancelButton);
    buttonLayout->addStretch();
    buttonLayout->addWidget(saveButton);

    // Created without a parent, since the scroll area takes ownership in setWidget(). The labels,
    // edits and boxes made as children of the dialog move to the form once its layout takes them
    // in.
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(warningLabel);
    layout->addSpacing(group_spacing);
    layout->addWidget(archLabel);
    layout->addWidget(archBox);
    layout->addWidget(subarchLabel);
    layout->addWidget(subarchBox);
    layout->addSpacing(group_spacing);
    layout->addWidget(versionLabel);
    layout->addWidget(versionEdit);
    layout->addSpacing(group_spacing);
    layout->addWidget(repoLabel);
    layout->addWidget(repoEdit);
    layout->addSpacing(group_spacing);
    layout->addWidget(signingLabel);
    layout->addWidget(signingEdit);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new FormScrollArea(form, this));
    outer->addSpacing(group_spacing);
    outer->addLayout(buttonLayout);
    // Must come last: the size hint covers only what the layouts already contain.
    fit_to_screen(*this);
}

AdvOptsDialog::~AdvOptsDialog() = default;
