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

// A whole unsigned number within the id range, nothing after it.
bool parse_id(const char *text, uintmax_t *value)
{
    char *end;
    return xstrtoumax(text, &end, 0, value, "") == NUM_OK && *end == '\0' && end != text
        && *value <= largest_id;
}

} // namespace

void resolve_owner_group()
{
    install_settings &cfg = install_config;
    if (cfg.owner_name) {
        if (struct passwd *user = getpwnam(cfg.owner_name)) {
            cfg.owner_id = user->pw_uid;
        } else {
            uintmax_t value;
            if (!parse_id(cfg.owner_name, &value))
                diag_error(1, 0, translate("invalid user %s"), quote_name(cfg.owner_name));
            cfg.owner_id = static_cast<uid_t>(value);
        }
        endpwent();
    } else {
        cfg.owner_id = static_cast<uid_t>(-1);
    }
    if (cfg.group_name) {
        if (struct group *group = getgrnam(cfg.group_name)) {
            cfg.group_id = group->gr_gid;
        } else {
            uintmax_t value;
            if (!parse_id(cfg.group_name, &value))
                diag_error(1, 0, translate("invalid group %s"), quote_name(cfg.group_name));
            cfg.group_id = static_cast<gid_t>(value);
        }
        endgrent();
    } else {
        cfg.group_id = static_cast<gid_t>(-1);
    }
}
