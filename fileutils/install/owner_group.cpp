/*
 * Turns the user and group operands held in install_config into numeric ids, stored back there,
 * with one shared rule for both databases.
 */
#include "fileutils/diag.h"
#include "fileutils/number_parse.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"
#include "install/install_program.h"

#include <cstdint>
#include <grp.h>
#include <pwd.h>

namespace {

constexpr uintmax_t largest_id = 4294967295u;

}  // namespace

bool parse_owner_id(const char* text, uintmax_t* value)
{
    char* end;
    // The whole text must be a number: "12x" stops short of the end. The range check comes before
    // the narrowing in resolve_id, where 4294967296 would turn into id 0.
    return xstrtoumax(text, &end, 0, value, "") == NUM_OK && *end == '\0' && end != text && *value <= largest_id;
}

// The id a user or group operand names: the database's answer for the
// name, else the name read as a number. Ends the program when neither.
template <typename Id, typename Lookup>
Id resolve_id(const char* name, Lookup lookup, const char* invalid_message)
{
    // No operand gives -1, the id chown takes as "leave unchanged".
    if (!name)
        return static_cast<Id>(-1);
    Id id;
    // The database goes first, so a user named "1000" wins over the number 1000.
    if (lookup(name, &id))
        return id;
    uintmax_t value;
    if (!parse_owner_id(name, &value))
        diag_error(1, 0, invalid_message, quote_name(name));
    return static_cast<Id>(value);
}

void resolve_owner_group()
{
    install_settings& cfg = install_config;
    cfg.owner_id = resolve_id<uid_t>(
        cfg.owner_name,
        [](const char* name, uid_t* id) {
            struct passwd* user = getpwnam(name);
            if (user)
                *id = user->pw_uid;
            endpwent();
            return user != nullptr;
        },
        translate("invalid user %s"));
    cfg.group_id = resolve_id<gid_t>(
        cfg.group_name,
        [](const char* name, gid_t* id) {
            struct group* group = getgrnam(name);
            if (group)
                *id = group->gr_gid;
            endgrent();
            return group != nullptr;
        },
        translate("invalid group %s"));
}
