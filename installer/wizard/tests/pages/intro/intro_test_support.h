// Shared by the intro group's tests: a wizard holding only chosen pages,
// outside programs replaced by recording scripts, and modal windows.
#pragma once

#include "modal_dialogs.h"

#include "galdren_wizard/page_id.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>

class QWidget;

// Unregisters every page but those of `kept`, and puts a plain page under
// each id of `placeholders`, so a test's wizard builds only what it needs.
void keep_only_pages(std::initializer_list<PageId> kept, std::initializer_list<PageId> placeholders = {});

// A directory of stand-in programs that is the whole search path while it
// exists. Each program appends one line per run to NAME.log: its arguments
// separated by "|".
class FakePrograms {
public:
    FakePrograms();
    ~FakePrograms();

    // A program that records its arguments, then runs `then` (shell code).
    void add(const QString& name, const QString& then = QString());
    // The recorded runs of `name`, one entry per run.
    QStringList runs(const QString& name) const;
    QString path() const { return directory.path(); }

private:
    QTemporaryDir directory;
    QByteArray savedPath;
};
