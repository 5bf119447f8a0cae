/*
 * Narrows the wizard to chosen pages and swaps outside programs for shell scripts that log their
 * arguments. keep_only_pages edits the page registry, so tests call it before they build a wizard.
 * FakePrograms takes over PATH for the whole process from construction to destruction: add()
 * writes a script into its directory, the code under test runs it by name, and runs() reads back
 * the log.
 */
#include "intro_test_support.h"

#include "galdren_wizard/page_registry.h"

#include <galdren_common/wizard_page.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>

namespace {

class PlaceholderPage : public GaldrenWizardPage {};

}  // namespace

void keep_only_pages(std::initializer_list<PageId> kept, std::initializer_list<PageId> placeholders)
{
    for (int id = first_page_id; id <= last_page_id; ++id) {
        if (std::find(kept.begin(), kept.end(), PageId(id)) == kept.end())
            galdren::unregister_page(PageId(id));
    }
    // Registered after the loop above, which has already cleared these ids unless they are also
    // kept.
    for (PageId id : placeholders)
        galdren::register_page(id, []() -> QWizardPage* { return new PlaceholderPage; });
}

FakePrograms::FakePrograms() : savedPath(qgetenv("PATH"))
{
    // /bin stays reachable for the scripts' interpreter only through its absolute path.
    qputenv("PATH", QFile::encodeName(directory.path()));
}

// The body runs before the members are destroyed, so PATH stops naming the directory before it is
// removed.
FakePrograms::~FakePrograms() { qputenv("PATH", savedPath); }

void FakePrograms::add(const QString& name, const QString& then)
{
    const QString program = directory.filePath(name);
    QFile script(program);
    if (!script.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(program));
    const QString log = directory.filePath(name + ".log");
    // "$*" joins arguments with the first character of IFS, so "-fs 12" is logged as "-fs|12". The
    // log line comes before `then`, which may exec or exit.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "IFS='|'\n"
                                "printf '%s\\n' \"$*\" >> '%1'\n"
                                "%2\n")
                     .arg(log, then)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList FakePrograms::runs(const QString& name) const
{
    QFile log(directory.filePath(name + ".log"));
    // No log means no run so far, which is an empty list and not an error.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}
