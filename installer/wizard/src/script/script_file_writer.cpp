#include "script_file_writer.h"

#include "galdren_wizard/galdren_wizard.h"
#include "galdren_wizard/script_writer_registry.h"

#include <galdren_common/replacement_file.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QVariant>

#include <cerrno>
#include <cstdio>

namespace {

constexpr char script_path[] = "/etc/galdren/installfile";

void report_failure(GaldrenWizard& wizard, const QString& error_text)
{
    QMessageBox::critical(
        &wizard, QCoreApplication::translate("GaldrenWizard", "Couldn't Save Script"),
        QCoreApplication::translate("GaldrenWizard", "An issue occurred while saving the installation script: %1")
            .arg(error_text),
        QMessageBox::Ok);
}

// A passphrase that could not be hashed (one too long for the crypt facility)
// leaves its line ending in the space before the hash; such a script would
// install an account without its passphrase.
bool lacks_a_passphrase_hash(const QString& script)
{
    for (const QStringView line : QStringView(script).split(QLatin1Char('\n'))) {
        const bool passphrase_line =
            line.startsWith(QLatin1String("rootpw ")) || line.startsWith(QLatin1String("userpw "));
        if (passphrase_line && line.endsWith(QLatin1Char(' ')))
            return true;
    }
    return false;
}

// The X authority helper learns the new host name; whatever it does, or
// whether it runs at all, does not matter to the installation.
void run_xauth_helper(const QString& host_name)
{
    QProcess helper;
    helper.start(QStringLiteral("galdren-xauth-helper"), {host_name});
    if (helper.waitForStarted(-1))
        helper.waitForFinished(-1);
}

}  // namespace

bool write_installation_script(GaldrenWizard& wizard)
{
    const QString composed = wizard.composeScript();
    if (lacks_a_passphrase_hash(composed)) {
        report_failure(wizard, QCoreApplication::translate("GaldrenWizard", "A passphrase could not be hashed."));
        return false;
    }
    const QByteArray script = composed.toUtf8();
    const auto size = std::size_t(script.size());
    galdren::ReplacementFile file(script_path);
    // A script cut short by a full disk must not pass for a complete one.
    const bool written =
        file.stream() && std::fwrite(script.constData(), 1, size, file.stream()) == size && file.commit();
    if (!written) {
        report_failure(wizard, qt_error_string(errno));
        return false;
    }
    run_xauth_helper(wizard.field(QStringLiteral("hostname")).toString());
    return true;
}

GALDREN_SCRIPT_WRITER(write_installation_script);
