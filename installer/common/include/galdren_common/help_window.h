// Read-only viewer dialog for help pages (HTML) and log files.
#pragma once

#include <QDialog>

class QIODevice;

class GaldrenHelpWindow : public QDialog {
    Q_OBJECT

public:
    // `device` must be open for reading and outlive the dialog. With `log`
    // set it must be a file: its name becomes the title and its text is shown
    // as rich text when it looks like HTML, else as plain text. Otherwise the
    // text is shown as HTML under the title "Galdren Help".
    GaldrenHelpWindow(QIODevice* device, QWidget* parent, bool log);
    ~GaldrenHelpWindow() override;

private:
    QIODevice* device;
};
