// Parsing one line of the shadow password file.
#include <climits>
#include <cstdio>
#include <cstring>

#include "acct-tools/log.h"
#include "acct-tools/number_parsing.h"
#include "acctmisc/acctmisc.h"

namespace {

constexpr std::size_t kLineBufferSize = 32768;
constexpr int kMaxFields = 9;

char line_buffer[kLineBufferSize];
struct spwd shadow_record;

// An empty field is -1; otherwise a non-negative number. False when invalid.
bool parse_count(const char* field, long* value)
{
    if (*field == '\0') {
        *value = -1;
        return true;
    }
    return getlong(field, value) != 0 && *value >= 0;
}

// Splits `text` at ':' into at most nine fields. Returns the field count,
// or -1 when text is left after the ninth field.
int split_fields(char* text, char* fields[kMaxFields])
{
    int count = 0;
    char* cursor = text;
    while (count < kMaxFields) {
        fields[count++] = cursor;
        char* colon = std::strchr(cursor, ':');
        if (!colon)
            return count;
        *colon = '\0';
        cursor = colon + 1;
        if (*cursor == '\0')
            return count;
    }
    return -1;  // a ':' closed the ninth field and more text follows
}

}  // namespace

struct spwd* sgetspent(const char* string)
{
    if (std::strlen(string) >= kLineBufferSize) {
        std::fprintf(log_logfd, "%s: Too long passwd entry encountered, file corruption?\n", log_progname);
        return nullptr;
    }
    std::strcpy(line_buffer, string);
    if (char* newline = std::strrchr(line_buffer, '\n'))
        *newline = '\0';
    if (line_buffer[0] == '\0')
        return nullptr;

    char* fields[kMaxFields];
    int count = split_fields(line_buffer, fields);
    if (count == 8)
        fields[count++] = line_buffer + std::strlen(line_buffer);  // an empty flag field
    if (count != 5 && count != 9)
        return nullptr;

    shadow_record.sp_namp = fields[0];
    shadow_record.sp_pwdp = fields[1];
    if (!parse_count(fields[2], &shadow_record.sp_lstchg) || !parse_count(fields[3], &shadow_record.sp_min) ||
        !parse_count(fields[4], &shadow_record.sp_max))
        return nullptr;

    if (count == 5) {
        shadow_record.sp_warn = -1;
        shadow_record.sp_inact = -1;
        shadow_record.sp_expire = -1;
        shadow_record.sp_flag = ULONG_MAX;
        return &shadow_record;
    }

    if (!parse_count(fields[5], &shadow_record.sp_warn) || !parse_count(fields[6], &shadow_record.sp_inact) ||
        !parse_count(fields[7], &shadow_record.sp_expire))
        return nullptr;
    if (fields[8][0] == '\0') {
        shadow_record.sp_flag = ULONG_MAX;
    } else if (!getulong(fields[8], &shadow_record.sp_flag)) {
        return nullptr;
    }
    return &shadow_record;
}
