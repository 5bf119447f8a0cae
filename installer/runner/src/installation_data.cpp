/*
 * Copies the install script and the executor's log into a directory the user picks. saveData asks
 * for the directory and reports a failure, save_installation_data_to names the two copies, and
 * copy_into makes each one with plain system calls, so that it controls how the file is created
 * and with which mode.
 */
#include "runner/installation_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <galdren_common/keyboard_return.h>

#include "runner/log_paths.h"

namespace runner {
namespace {

// The script holds passphrase hashes: only its owner may read a copy.
constexpr mode_t kScriptCopyMode = 0600;
// A log copy is no more open than the log.
constexpr mode_t kLogCopyMode = 0666;

// One write may take fewer bytes than asked, so the loop goes on from where it stopped. An
// interrupted call is repeated.
bool write_all(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool copy_contents(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and means success; a negative count is a read error.
        if (got <= 0)
            return got == 0;
        if (!write_all(out, buffer, got))
            return false;
    }
}

// Copies `source` to a new file `directory`/`name` (never over an existing
// one) whose mode is the source's, without the bits outside `widest`.
// A failed copy leaves nothing behind.
bool copy_into(const QString& source, const QString& directory, const QString& name, mode_t widest)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(directory + QDir::separator() + name);
    const int in = open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat status;
    // Asked of the open descriptor, so the answer is about the very file that is read below.
    if (fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(in);
        return false;
    }
    // A script with mode 0644 gives 0644 & 0600 = 0600; a log with 0640 stays 0640.
    const mode_t mode = status.st_mode & widest;
    const int out = open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0) {
        close(in);
        return false;
    }
    // The umask may have taken bits from the mode given to open; fchmod sets it exactly.
    bool copied = fchmod(out, mode) == 0 && copy_contents(in, out);
    close(in);
    // The close stands first so that it runs even after a failed copy. Its own error counts too,
    // since a late write error can show up there.
    copied = close(out) == 0 && copied;
    if (!copied)
        unlink(to.constData());
    return copied;
}

QString translated(const char* text) { return QCoreApplication::translate("InstallationData", text); }

}  // namespace

bool save_installation_data_to(const QString& directory)
{
    // The script goes first. If it cannot be copied the log is not tried; if only the log fails,
    // the script's copy stays.
    return copy_into(QLatin1String(kInstallScript), directory, QStringLiteral("installfile"), kScriptCopyMode) &&
           copy_into(QLatin1String(kExecutorLog), directory, QStringLiteral("install.log"), kLogCopyMode);
}

void saveData(QWidget* parent)
{
    const galdren::KeyboardReturn keyboard_return(parent);
    const QString directory = QFileDialog::getExistingDirectory(
        parent, translated("Choose Directory"), QStringLiteral("/target/root"), QFileDialog::ShowDirsOnly);
    // An empty name means that the chooser was cancelled, which is no error.
    if (directory.isEmpty())
        return;
    if (save_installation_data_to(directory))
        return;
    QMessageBox::critical(parent, translated("Could Not Save Installation Data"),
                          translated("Unable to save installation data to %1.").arg(directory), QMessageBox::Ok);
}

}  // namespace runner
