// The installation wizard's window: owns every page and the answers record
// it hands to them.
#pragma once

#include "galdren_wizard/page_id.h"
#include "galdren_wizard/wizard_answers.h"

#include <QString>
#include <QWizard>

#include <map>
#include <utility>
#include <vector>

class QShortcut;

class GaldrenWizard : public QWizard {
public:
    explicit GaldrenWizard(QWidget* parent = nullptr);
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

    WizardAnswers& answers() { return answers_; }
    const WizardAnswers& answers() const { return answers_; }

    // What becomes of the page that a renewal replaces.
    enum class OldPage {
        Delete,
        Keep
    };
    // Replaces the page under `id` by a new instance of its registered class;
    // the buttons follow at once. A kept old page stays a child of the wizard.
    void renewPage(PageId id, OldPage old_page = OldPage::Delete);

    // Page id to help topic; the help text is a resource named after the topic.
    static const std::map<int, QString> help_topics;

    // The architectures the advanced options offer, with their labels.
    const std::vector<std::pair<QString, Arch>> arch_choices;
    QShortcut* f1_shortcut = nullptr;
    QShortcut* f3_shortcut = nullptr;
    QShortcut* f6_shortcut = nullptr;
    QShortcut* f8_shortcut = nullptr;
    QShortcut* f10_shortcut = nullptr;

private:
    void addRegisteredPages();
    // Adds `page` under `id`, handing it the answers when it takes them.
    void takePage(PageId id, QWizardPage* page);
    void setUpButtons();
    QShortcut* addButtonShortcut(int key, WizardButton which);
    void waitForWorkerThreads();

    WizardAnswers answers_;
};
