/*
 * Shows a device's text in a fixed-size dialog, either as an HTML help page or as a log titled
 * with its file name. The constructor reads the whole device once, so the device must already be
 * open for reading, and later writes to it do not appear.
 */
#include "galdren_common/help_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The device's remaining bytes as UTF-8, up to the first NUL byte.
QString readText(QIODevice* device)
{
    if (!device || !device->isReadable())
        return {};
    const QByteArray data = device->readAll();
    const int end = data.indexOf('\0');
    // Without a NUL byte indexOf gives -1 and the whole of the data is used.
    return QString::fromUtf8(data.constData(), end < 0 ? data.size() : end);
}

QString fileName(QIODevice* device)
{
    const auto* file = qobject_cast<QFile*>(device);
    return file ? file->fileName() : QString();
}

}  // namespace

GaldrenHelpWindow::GaldrenHelpWindow(QIODevice* device, QWidget* parent, bool log) : QDialog(parent), device(device)
{
    setFixedSize(600, 400);
    setSizeGripEnabled(false);

    // Read-only; its links only lead to places on the same page, so that a
    // log cannot make the window load anything else.
    auto* editor = new QTextBrowser(this);
    editor->setReadOnly(true);
    // anchorClicked is still emitted; the browser just does not follow the link itself.
    editor->setOpenLinks(false);
    connect(editor, &QTextBrowser::anchorClicked, editor, [editor](const QUrl& link) {
        // "#end" passes; a link with a scheme or a path is ignored.
        if (link.isRelative() && link.path().isEmpty() && link.hasFragment())
            editor->scrollToAnchor(link.fragment());
    });
    const QString text = readText(device);
    if (log) {
        // setText guesses the format: a log with a tag in its first line is shown as rich text.
        editor->setText(text);
        setWindowTitle(fileName(device));
    } else {
        editor->setHtml(text);
        setWindowTitle(QStringLiteral("Galdren Help"));
    }
    editor->setWhatsThis(
        tr("This window contains information about the current page of Tarvel Linux System Installation."));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setWhatsThis(tr("Choose OK to close this window and return to Tarvel Linux System Installation."));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor);
    layout->addWidget(buttons);
}

GaldrenHelpWindow::~GaldrenHelpWindow() = default;
