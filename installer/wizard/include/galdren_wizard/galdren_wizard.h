// The installation wizard's window: owns every page and every answer.
#pragma once

#include "galdren_wizard/network_interface.h"
#include "galdren_wizard/page_id.h"
#include "galdren_wizard/wizard_answers.h"

#include <plattor/plattor.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWizard>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QProcess;
class QShortcut;

class GaldrenWizard : public QWizard {
public:
    explicit GaldrenWizard(QWidget *parent = nullptr);
    ~GaldrenWizard() override;

    // Install: once the current page lets the wizard finish, runs the
    // registered script writer; closes with result 1 when it succeeds.
    void accept() override;
    // Exit: asks for confirmation, then ends the program with status 1.
    void reject() override;
    // Shows the current page's help.
    void showHelp();

    // The complete installation script, from the answers as they stand;
    // changes nothing. Defined with the script writer.
    QString composeScript() const;

    // What becomes of the page that a renewal replaces.
    enum class OldPage { Delete, Keep };
    // Replaces the page under `id` by a new instance of its registered class;
    // the buttons follow at once. A kept old page stays a child of the wizard.
    void renewPage(PageId id, OldPage old_page = OldPage::Delete);

    // Page id to help topic; the help text is a resource named after the topic.
    static const std::map<int, QString> help_topics;

    std::vector<std::pair<QString, Arch>> arch_choices;
    QShortcut *f1_shortcut = nullptr;
    QShortcut *f3_shortcut = nullptr;
    QShortcut *f6_shortcut = nullptr;
    QShortcut *f8_shortcut = nullptr;
    QShortcut *f10_shortcut = nullptr;
    std::string mirror_domain;
    std::string version;
    QStringList repository_urls;
    QStringList signing_key_urls;
    Arch arch = Arch::UnknownCPU;
    Subarch subarch = Subarch::NoSubarch;
    std::vector<Galdren::Plattor::Disk> disks;
    QList<QProcess *> launched_tools;
    bool erase_disk = false;
    bool create_disklabel = false;
    std::string auto_disk;
    QStringList disk_lines;
    bool install_firmware = true;
    InterfaceMap interfaces;
    std::string chosen_auto_iface;
    bool network_enabled = false;
    bool network_dhcp = false;
    NetworkConfig ipv4;
    NetworkConfig ipv6;
    bool install_bootloader = true;
    bool use_eudev = true;
    BinShProvider binsh_provider = BinShProvider::Dash;
    InitSystem init_system = InitSystem::S6LinuxInit;
    PackageType software_type = PackageType::Standard;
    DesktopType desktop_type = DesktopType::KDE;
    QStringList selected_packages;
    std::string kernel_package;

private:
    void addRegisteredPages();
    void setUpButtons();
    QShortcut *addButtonShortcut(int key, WizardButton which);
    void waitForWorkerThreads();
};
