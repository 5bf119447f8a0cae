// Page 0: the welcome, the keys that drive the wizard, and the tools menu
// (terminal, partition editor, web browser, advanced options).
#pragma once

#include "galdren_wizard/answer_page.h"

#include <QString>
#include <QStringList>

class QProcess;
class QPushButton;

class IntroPage : public AnswerPage {
public:
    explicit IntroPage(QWidget* parent = nullptr);
    ~IntroPage() override;

private:
    // Starts `program` beside the wizard and records it in launched_tools.
    void launchTool(const QString& program, const QStringList& arguments);
    void launchPartitionEditor();
    void showAdvancedOptions();
    QProcess* startTool(const QString& program, const QStringList& arguments);
    void recordTool(QProcess* tool);

    QPushButton* toolButton;
};
