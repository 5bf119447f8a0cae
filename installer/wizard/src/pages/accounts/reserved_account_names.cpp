/*
 * Answers whether a name is on the list of system users or groups, using two sets filled from
 * constant tables and handed out by reference for the program's whole life.
 */
#include "reserved_account_names.h"

namespace {

constexpr const char* reserved_user_names[] = {
    "root",   "bin",      "daemon", "adm",        "lp",    "sync",     "shutdown", "halt",   "mail",   "news",
    "uucp",   "operator", "man",    "postmaster", "cron",  "ftp",      "sshd",     "at",     "squid",  "xfs",
    "games",  "postgres", "cyrus",  "vpopmail",   "utmp",  "catchlog", "alias",    "qmaild", "qmailp", "qmailq",
    "qmailr", "qmails",   "qmaill", "ntp",        "smmsp", "guest",    "nobody",
};

constexpr const char* reserved_group_names[] = {
    "root",   "bin",      "daemon", "sys",  "adm",      "tty",     "disk",     "lp",    "mem",     "kmem",    "wheel",
    "floppy", "mail",     "news",   "uucp", "man",      "cron",    "console",  "audio", "cdrom",   "dialout", "ftp",
    "sshd",   "input",    "at",     "tape", "video",    "netdev",  "readproc", "squid", "xfs",     "kvm",     "games",
    "shadow", "postgres", "cdrw",   "usb",  "vpopmail", "users",   "catchlog", "ntp",   "nofiles", "qmail",   "qmaill",
    "smmsp",  "locate",   "abuild", "utmp", "ping",     "nogroup", "nobody",
};

// Taking the array by reference keeps its length N, which std::end needs; a plain pointer would
// have lost it.
template <std::size_t N>
std::set<QByteArray> name_set(const char* const (&names)[N])
{
    return std::set<QByteArray>(std::begin(names), std::end(names));
}

// Built while the program starts, before any page asks.
const std::set<QByteArray> user_set = name_set(reserved_user_names);
const std::set<QByteArray> group_set = name_set(reserved_group_names);

}  // namespace

const std::set<QByteArray>& reserved_users() { return user_set; }

const std::set<QByteArray>& reserved_groups() { return group_set; }

// A user name is also reserved when it matches only a group: "wheel" is absent from the user table
// but found among the groups. "Root" is not reserved, since the bytes must match exactly.
bool is_reserved_account_name(const QByteArray& user_name)
{
    return user_set.count(user_name) != 0 || group_set.count(user_name) != 0;
}
