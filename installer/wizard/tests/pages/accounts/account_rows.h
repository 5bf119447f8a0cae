// Reaching into user account rows the way a user fills them in.
#pragma once

#include "pages/accounts/user_account_widget.h"

#include <QLineEdit>

// The row's line edit that shows `placeholder` ("Personal Name", "Username", "Passphrase").
inline QLineEdit* row_edit(const UserAccountWidget& row, const QString& placeholder)
{
    for (QLineEdit* edit : row.findChildren<QLineEdit*>())
        if (edit->placeholderText() == placeholder)
            return edit;
    return nullptr;
}

inline void fill_row(UserAccountWidget* row, const QString& personal_name, const QString& user_name,
                     const QString& passphrase = QString())
{
    row_edit(*row, QStringLiteral("Personal Name"))->setText(personal_name);
    row_edit(*row, QStringLiteral("Username"))->setText(user_name);
    row_edit(*row, QStringLiteral("Passphrase"))->setText(passphrase);
}
