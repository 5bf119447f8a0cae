/*
 * Toggles a line edit between hidden and readable text; the action's own data holds the state, so
 * each trigger negates it and updates icon, tooltip and echo mode together.
 */
#include "passphrase_visibility.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLineEdit>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PassphraseVisibility", text); }

void show_masked(QAction* action, QLineEdit* edit, bool masked)
{
    action->setData(masked);
    action->setIcon(QIcon::fromTheme(masked ? QStringLiteral("visibility") : QStringLiteral("hint")));
    action->setToolTip(masked ? tr("Show the passphrase") : tr("Hide the passphrase"));
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

}  // namespace

QAction* add_passphrase_visibility_action(QLineEdit* edit)
{
    QAction* action = edit->addAction(QIcon::fromTheme(QStringLiteral("visibility")), QLineEdit::TrailingPosition);
    action->setToolTip(tr("Show the passphrase"));
    // The action starts out as masked without touching the echo mode, so the caller has to set
    // Password itself; otherwise the first trigger would change nothing in the text.
    action->setData(true);
    QObject::connect(action, &QAction::triggered, edit,
                     [action, edit] { show_masked(action, edit, !action->data().toBool()); });
    return action;
}
