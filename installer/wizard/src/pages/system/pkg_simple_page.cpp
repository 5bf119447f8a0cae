/*
 * Lets the user pick a software set and a desktop environment, and decides which page follows.
 * Clicks reach the answers through two button groups whose ids are the enum values; initializePage
 * uses simulated clicks so that its preselection takes the same path. On leaving, validatePage
 * either renews the defaults page for Custom or writes fixed defaults, and nextId then branches on
 * the same stored software type.
 */
#include "pkg_simple_page.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/page_registry.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

constexpr int set_icon_size = 32;
constexpr int description_indent = 40;

// Carries a button and its label together from make_set_button to set_rows; it owns neither, and
// both get their parent when their layout is installed on a widget.
struct SetButton {
    QRadioButton* button;
    QLabel* description;
};

SetButton make_set_button(const QString& text, const char* icon, const QString& description_text)
{
    auto* button = new QRadioButton(text);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setIconSize(QSize(set_icon_size, set_icon_size));
    button->setWhatsThis(description_text);
    auto* description = new QLabel(description_text);
    description->setWordWrap(true);
    description->setIndent(description_indent);
    // The button text holds the mnemonic, so the label gets no shortcut of its own from this.
    description->setBuddy(button);
    return {button, description};
}

// The set buttons one a row, each description beside its button; the rows
// keep together at the top of their tab.
QGridLayout* set_rows(std::initializer_list<SetButton> sets)
{
    auto* rows = new QGridLayout;
    int row = 0;
    for (const SetButton& set : sets) {
        rows->addWidget(set.button, row, 0);
        rows->addWidget(set.description, row, 1);
        ++row;
    }
    rows->setColumnStretch(1, 1);
    // After the loop, row is one past the last set, so the stretch goes to an empty row. With
    // three sets in rows 0 to 2, row 3 takes the spare height and the sets stay at the top.
    rows->setRowStretch(row, 1);
    return rows;
}

}  // namespace

// The comparison is exact and case-sensitive. Any other value, including the empty one that
// qgetenv gives for an unset variable, falls back to KDE.
DesktopType desktop_for_environment(const QByteArray& current_desktop)
{
    if (current_desktop == "LXQt")
        return DesktopType::LXQt;
    if (current_desktop == "MATE")
        return DesktopType::MATE;
    if (current_desktop == "XFCE")
        return DesktopType::XFCE;
    return DesktopType::KDE;
}

PkgSimplePage::PkgSimplePage(QWidget* parent)
    : AnswerPage(parent), kde(new QRadioButton(QStringLiteral("KDE Plasma"))),
      lxqt(new QRadioButton(QStringLiteral("LXQt"))), mate(new QRadioButton(QStringLiteral("MATE"))),
      xfce(new QRadioButton(QStringLiteral("XFCE")))
{
    setTitle(tr("Software Selection"));
    setPagePixmap("software");

    auto* intro =
        new QLabel(tr("Select the software you want to install on this computer.\n\n"
                      "You can install and uninstall more software at any time using the Package Manager.  For more "
                      "information, see the User Handbook in Online Help."));
    intro->setWordWrap(true);

    const SetButton standard_set = make_set_button(tr("&Standard"), "preferences-desktop-theme",
                                                   tr("Desktop environment and full software suite."));
    const SetButton mobile_set =
        make_set_button(tr("&Mobile"), "battery", tr("Standard + extra software for portable computers."));
    const SetButton compact_set = make_set_button(tr("&Compact"), "preferences-ubuntu-panel",
                                                  tr("Desktop environment and lightweight utilities only."));
    const SetButton text_set = make_set_button(
        tr("&Text-Only"), "utilities-terminal",
        tr("Includes only text-mode support.  Select for servers, or computers with very limited resources."));
    const SetButton custom_set = make_set_button(tr("C&ustom"), "preferences-activities",
                                                 tr("Customise the packages installed on your computer."));
    // Only this set button is kept as a member, because initializePage has to click it; the others
    // are reached through their group.
    standard = standard_set.button;

    auto* desktops = new QButtonGroup(this);
    desktops->setExclusive(true);
    // The enum value serves as the button id, so the handler below can cast the id back without a
    // lookup table.
    desktops->addButton(kde, int(DesktopType::KDE));
    desktops->addButton(lxqt, int(DesktopType::LXQt));
    desktops->addButton(mate, int(DesktopType::MATE));
    desktops->addButton(xfce, int(DesktopType::XFCE));
    connect(desktops, &QButtonGroup::idClicked, this, [this](int id) { answers()->desktop_type = DesktopType(id); });

    // The five set buttons are spread over three tabs and so have different parents. The shared
    // group is what makes them exclusive across tabs: choosing Text-Only clears Standard on the
    // Desktop tab.
    auto* sets = new QButtonGroup(this);
    sets->setExclusive(true);
    sets->addButton(standard_set.button, int(PackageType::Standard));
    sets->addButton(mobile_set.button, int(PackageType::Mobile));
    sets->addButton(compact_set.button, int(PackageType::Compact));
    sets->addButton(text_set.button, int(PackageType::TextOnly));
    sets->addButton(custom_set.button, int(PackageType::Custom));
    connect(sets, &QButtonGroup::idClicked, this, [this](int id) { answers()->software_type = PackageType(id); });

    auto* desktop_tab = new QWidget;
    auto* desktop_layout = new QVBoxLayout(desktop_tab);
    auto* desktop_row = new QHBoxLayout;
    for (QRadioButton* desktop : {kde, lxqt, mate, xfce})
        desktop_row->addWidget(desktop);
    desktop_layout->addLayout(desktop_row);
    desktop_layout->addStretch();
    desktop_layout->addLayout(set_rows({standard_set, mobile_set, compact_set}));

    auto* text_tab = new QWidget;
    text_tab->setLayout(set_rows({text_set}));
    auto* custom_tab = new QWidget;
    custom_tab->setLayout(set_rows({custom_set}));

    auto* tabs = new QTabWidget;
    tabs->addTab(desktop_tab, tr("Desktop"));
    tabs->addTab(text_tab, tr("Text/Server"));
    tabs->addTab(custom_tab, tr("Custom"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addStretch();
    layout->addWidget(tabs);
}

void PkgSimplePage::initializePage()
{
    // click is used instead of setChecked because only a click emits idClicked, which stores the
    // choice in the answers. With setChecked the button would look selected while the answers kept
    // their old value. Each run also puts the set back to Standard, whatever was picked before.
    standard->click();
    // The same reasoning holds for the desktop buttons: each case clicks its button so that
    // desktop_type is stored as well.
    switch (desktop_for_environment(qgetenv("XDG_CURRENT_DESKTOP"))) {
    case DesktopType::LXQt:
        lxqt->click();
        break;
    case DesktopType::MATE:
        mate->click();
        break;
    case DesktopType::XFCE:
        xfce->click();
        break;
    case DesktopType::KDE:
        kde->click();
        break;
    }
}

bool PkgSimplePage::validatePage()
{
    WizardAnswers& answers = *this->answers();
    if (answers.software_type == PackageType::Custom) {
        galdrenWizard()->renewPage(PageId::PackagesCustomDefault);
        return true;
    }
    // This path goes to the Startup page without passing the pages for custom software, so choices
    // left from an earlier Custom run have to be overwritten here.
    answers.init_system = InitSystem::S6LinuxInit;
    answers.binsh_provider = BinShProvider::Dash;
    answers.use_eudev = true;
    return true;
}

int PkgSimplePage::nextId() const
{
    // Reads the stored answer, not the buttons, so the result follows whatever the last click on a
    // set recorded.
    if (answers()->software_type == PackageType::Custom)
        return int(PageId::PackagesCustom);
    return int(PageId::Startup);
}

GALDREN_WIZARD_PAGE(PageId::PackagesSimple, PkgSimplePage);
