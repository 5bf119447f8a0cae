#include "script_file_writer.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/script_writer_registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char script_path[] = "/etc/galdren/installfile";

void report_failure(GaldrenWizard &wizard, const QString &error_text)
{
    QMessageBox::critical(
        &wizard, QCoreApplication::translate("GaldrenWizard", "Couldn't Save Script"),
        QCoreApplication::translate("GaldrenWizard", "An issue occurred while saving the installation script: %1")
            .arg(error_text),
        QMessageBox::Ok);
}

// The script file, emptied and open for writing; -1 with errno set on failure.
int open_script_file()
{
    const int fd = ::open(script_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    // A file left from an earlier run may be readable by others.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// A passphrase that could not be hashed (one too long for the crypt facility)
// leaves its line ending in the space before the hash; such a script would
// install an account without its passphrase.
bool lacks_a_passphrase_hash(const QString &script)
{
    for (const QStringView line : QStringView(script).split(QLatin1Char('\n'))) {
        const bool passphrase_line = line.startsWith(QLatin1String("rootpw ")) || line.startsWith(QLatin1String("userpw "));
        if (passphrase_line && line.endsWith(QLatin1Char(' ')))
            return true;
    }
    return false;
}

}  // namespace

bool write_installation_script(GaldrenWizard &wizard)
{
    const int fd = open_script_file();
    if (fd < 0) {
        report_failure(wizard, qt_error_string(errno));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        report_failure(wizard, file.errorString());
        return false;
    }
    const QString composed = wizard.composeScript();
    if (lacks_a_passphrase_hash(composed)) {
        report_failure(wizard, QCoreApplication::translate("GaldrenWizard", "A passphrase could not be hashed."));
        return false;
    }
    const QByteArray script = composed.toUtf8();
    // A script cut short by a full disk must not pass for a complete one.
    const bool written = file.write(script) == script.size() && file.flush();
    const QString error_text = file.errorString();
    file.close();
    if (!written) {
        report_failure(wizard, error_text);
        return false;
    }
    return true;
}

GALDREN_SCRIPT_WRITER(write_installation_script);
