#include "runner/installation_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "runner/log_paths.h"

namespace runner {
namespace {

// QFile::copy never replaces an existing file.
bool copy_into(const QString& source, const QString& directory, const QString& name)
{
    return QFile::copy(source, directory + QDir::separator() + name);
}

QString translated(const char* text) { return QCoreApplication::translate("InstallationData", text); }

}  // namespace

bool save_installation_data_to(const QString& directory)
{
    return copy_into(QLatin1String(kInstallScript), directory, QStringLiteral("installfile")) &&
           copy_into(QLatin1String(kExecutorLog), directory, QStringLiteral("install.log"));
}

void saveData(QWidget* parent)
{
    const QString directory = QFileDialog::getExistingDirectory(
        parent, translated("Choose Directory"), QStringLiteral("/target/root"), QFileDialog::ShowDirsOnly);
    if (directory.isEmpty())
        return;
    if (save_installation_data_to(directory))
        return;
    QMessageBox::critical(parent, translated("Could Not Save Installation Data"),
                          translated("Unable to save installation data to %1.").arg(directory), QMessageBox::Ok);
}

}  // namespace runner
