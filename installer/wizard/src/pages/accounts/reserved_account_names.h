// User and group names the installed system keeps for its own accounts.
#pragma once

#include <QByteArray>

#include <set>

const std::set<QByteArray>& reserved_users();
const std::set<QByteArray>& reserved_groups();

// Whether a user name (UTF-8, compared exactly) is a reserved user or group.
bool is_reserved_account_name(const QByteArray& user_name);
