/*
 * Offers three either-or choices and writes each one into the answers as soon as a button is
 * clicked. The constructor builds the six buttons first and then lays them out in pairs through
 * add_choice_section, which also connects each pair to its store function. initializePage goes the
 * other way and sets the buttons from the answers, without triggering the store functions.
 */
#include "pkg_defaults_page.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The text is read as Latin-1 and is not passed through tr, so the product names stay the same in
// every language, while the help text arrives already translated.
QRadioButton* choice_button(const char* text, const QString& whats_this)
{
    auto* button = new QRadioButton(QString::fromLatin1(text));
    button->setWhatsThis(whats_this);
    return button;
}

// A label, the two buttons side by side and a stretch; `store` gets the
// clicked button's id.
void add_choice_section(QWidget* page, QVBoxLayout* layout, const QString& label_text, QRadioButton* left, int left_id,
                        QRadioButton* right, int right_id, std::function<void(int)> store)
{
    auto* label = new QLabel(label_text);
    label->setWordWrap(true);
    // All six buttons end up as children of the same page, where radio buttons without a group
    // would exclude one another. One group for each pair keeps the three choices independent.
    auto* group = new QButtonGroup(page);
    group->setExclusive(true);
    group->addButton(left, left_id);
    group->addButton(right, right_id);
    // idClicked fires on a click but not on setChecked, so initializePage can set the buttons
    // without writing to the answers. The page is the context object, so the connection ends with
    // it.
    QObject::connect(group, &QButtonGroup::idClicked, page, std::move(store));

    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addWidget(right);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addStretch();
}

}  // namespace

PkgDefaultsPage::PkgDefaultsPage(QWidget* parent)
    : AnswerPage(parent),
      dash(choice_button("Dash",
                         tr("Use the lightweight Dash shell.  This is an Almquist-style shell, also used as /bin/sh on "
                            "Debian-derived distributions.  Choose this option for faster boot times and full POSIX "
                            "compatibility."))),
      bash(choice_button("Bash",
                         tr("Use the Bash shell.  This shell is popular on VAM systems.  Choose this option for "
                            "compatibility with non-portable scripts.  Note that by choosing this option, your system "
                            "will no longer be able to conform to the POSIX standard."))),
      s6_linux_init(choice_button("s6-linux-init", tr("Use the lightweight, customisable s6-linux-init init system."))),
      sysv_init(choice_button("SysV Init", tr("Use the traditional sysvinit init system."))),
      eudev(choice_button("eudev",
                          tr("Use the traditional, UDev-compatible eudev system.  It is highly recommended that you "
                             "use eudev unless you know it is inappropriate for your use case."))),
      mdevd(choice_button("mdevd",
                          tr("Use the minimalist, lightweight mdevd system.  Tarvel Linux installs its own build of "
                             "mdevd, kept in step with the original releases.  Choosing this option on a desktop "
                             "system will require manual intervention.")))
{
    setTitle(tr("Software Choices"));
    setPagePixmap("software");

    auto* intro = new QLabel(
        tr("You may customise the software used for certain functionality on this computer.\n\n"
           "Most users do not need to change any of the settings on this page.  If you're unsure of which options "
           "are best for you, review the Help system or keep the defaults."));
    intro->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addStretch();
    // The ids are cast straight to the enum, so they must equal the values of the matching
    // BinShProvider enumerators; the init system section below relies on the same match with
    // InitSystem.
    add_choice_section(this, layout, tr("Shell to use for /bin/sh:"), dash, 0, bash, 1,
                       [this](int id) { answers()->binsh_provider = BinShProvider(id); });
    add_choice_section(this, layout, tr("Init system (/sbin/init):"), s6_linux_init, 0, sysv_init, 1,
                       [this](int id) { answers()->init_system = InitSystem(id); });
    // The left button (eudev) has id 1 here.
    add_choice_section(this, layout, tr("uevent management daemon:"), eudev, 1, mdevd, 0,
                       [this](int id) { answers()->use_eudev = id != 0; });
}

void PkgDefaultsPage::initializePage()
{
    // The local name hides the answers method, hence the explicit this.
    const WizardAnswers& answers = *this->answers();
    const bool use_bash = answers.binsh_provider == BinShProvider::Bash;
    // Both buttons of a pair are set because an exclusive group ignores unchecking its checked
    // button. If Dash is checked and the answer is Bash, the first call changes nothing and the
    // second one moves the check.
    dash->setChecked(!use_bash);
    bash->setChecked(use_bash);
    const bool use_sysv = answers.init_system == InitSystem::SysVInit;
    s6_linux_init->setChecked(!use_sysv);
    sysv_init->setChecked(use_sysv);
    eudev->setChecked(answers.use_eudev);
    mdevd->setChecked(!answers.use_eudev);
}

GALDREN_WIZARD_PAGE(PageId::PackagesCustomDefault, PkgDefaultsPage);
