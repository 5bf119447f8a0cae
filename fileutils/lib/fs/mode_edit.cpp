/*
 * Compiles a mode operand into a heap array of edits and applies such an array to a starting mode.
 * Edits run in order, each working on the result of the one before. A file's own mode can be
 * turned into the same form, so one routine applies them all. The caller frees the array, whose
 * end entry is what stops the application loop. Turning a mode into letters is independent of
 * this.
 */
#include "fileutils/mode_edit.h"

#include "fileutils/checked_alloc.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr mode_t all_bits = 07777;
constexpr mode_t set_id_bits = 06000;

bool is_octal(char c) { return c >= '0' && c <= '7'; }

bool is_action(char c) { return c == '=' || c == '+' || c == '-'; }

// Accumulates octal digits at *p; false when the value passes 07777.
bool read_octal(const char*& p, mode_t* value, int* digits)
{
    mode_t v = 0;
    int n = 0;
    while (is_octal(*p)) {
        v = v * 8 + (*p - '0');
        // Testing after each digit keeps the value small however long the operand is: 7777 passes,
        // while 10000 is refused at its fifth digit.
        if (v > all_bits)
            return false;
        p++;
        n++;
    }
    *value = v;
    *digits = n;
    return true;
}

mode_edit* parse_octal(const char* operand)
{
    const char* p = operand;
    mode_t value;
    int digits;
    if (!read_octal(p, &value, &digits) || *p)
        return nullptr;
    mode_edit* edits = static_cast<mode_edit*>(alloc_array_or_die(2, sizeof(mode_edit)));
    // With fewer than five digits, only the set-ID bits that are set count as named, so a
    // directory keeps the others. Thus 755 leaves a directory's set-group-ID bit alone, while
    // 00755 names all bits and clears it. Leading zeros count as digits.
    edits[0] = {'=', MODE_EDIT_SET, all_bits, value, digits < 5 ? (value & set_id_bits) | 01777 : all_bits};
    edits[1] = {'\0', MODE_EDIT_END, 0, 0, 0};
    return edits;
}

mode_edit* parse_symbolic(const char* operand)
{
    // Each edit consumes one action character, so their number plus the end entry is room enough.
    size_t actions = 0;
    for (const char* p = operand; *p; p++)
        actions += is_action(*p);
    mode_edit* edits = static_cast<mode_edit*>(alloc_array_or_die(actions + 1, sizeof(mode_edit)));
    size_t used = 0;
    const char* p = operand;
    for (;;) {
        // Each class letter brings its special bit along: set-user-ID for u, set-group-ID for g,
        // sticky for o. Zero means that no letter was given, which makes mode_apply use the umask.
        mode_t who = 0;
        const char* clause = p;
        for (;; p++) {
            if (*p == 'u')
                who |= 04700;
            else if (*p == 'g')
                who |= 02070;
            else if (*p == 'o')
                who |= 01007;
            else if (*p == 'a')
                who |= all_bits;
            else
                break;
        }
        // Empty clauses fail here, and so do an empty operand and a trailing comma such as "u+r,".
        if (!is_action(*p))
            goto invalid;
        bool had_who_letters = p != clause;
        // Several actions may share one set of class letters: "u+r-w" gives two edits with the
        // same who bits.
        do {
            mode_edit edit = {*p++, MODE_EDIT_SET, who, 0, 0};
            if (is_octal(*p)) {
                mode_t value;
                int digits;
                // Octal digits cannot follow class letters and must end the clause: "=644" is
                // valid, "u=644" is not.
                if (had_who_letters || !read_octal(p, &value, &digits) || (*p && *p != ','))
                    goto invalid;
                edit.who_bits = all_bits;
                edit.perm_bits = value;
                edit.named_bits = all_bits;
            } else {
                if (*p == 'u' || *p == 'g' || *p == 'o') {
                    // Only the source class is recorded, because the bits to copy depend on the
                    // mode at the time the edit is applied.
                    edit.kind = MODE_EDIT_COPY;
                    edit.perm_bits = *p == 'u' ? 0700 : *p == 'g' ? 070 : 07;
                    p++;
                } else {
                    for (;; p++) {
                        if (*p == 'r')
                            edit.perm_bits |= 0444;
                        else if (*p == 'w')
                            edit.perm_bits |= 0222;
                        else if (*p == 'x')
                            edit.perm_bits |= 0111;
                        else if (*p == 'X')
                            edit.kind = MODE_EDIT_X_IF_ANY_X;
                        else if (*p == 's')
                            edit.perm_bits |= 06000;
                        else if (*p == 't')
                            edit.perm_bits |= 01000;
                        else
                            break;
                    }
                }
                // Bits outside the chosen classes are not named: "g+s" names 02000 only, from
                // 02070 and 06000.
                edit.named_bits = who ? who & edit.perm_bits : edit.perm_bits;
            }
            edits[used++] = edit;
        } while (is_action(*p));
        if (*p == ',') {
            p++;
            continue;
        }
        if (*p == '\0')
            break;
        goto invalid;
    }
    edits[used] = {'\0', MODE_EDIT_END, 0, 0, 0};
    return edits;

invalid:
    free(edits);
    return nullptr;
}

}  // namespace

mode_edit* mode_parse(const char* operand)
{
    if (is_octal(operand[0]))
        return parse_octal(operand);
    return parse_symbolic(operand);
}

mode_edit* mode_from_file(const char* reference)
{
    struct stat status;
    if (stat(reference, &status) != 0)
        return nullptr;
    mode_edit* edits = static_cast<mode_edit*>(alloc_array_or_die(2, sizeof(mode_edit)));
    // st_mode also carries the file type; mode_apply drops it by masking with the who bits.
    edits[0] = {'=', MODE_EDIT_SET, all_bits, status.st_mode, all_bits};
    edits[1] = {'\0', MODE_EDIT_END, 0, 0, 0};
    return edits;
}

mode_t mode_apply(mode_t old_mode, bool is_directory, mode_t umask_value, const mode_edit* edits, mode_t* named_bits)
{
    mode_t mode = old_mode & all_bits;
    mode_t named = 0;
    for (const mode_edit* edit = edits; edit->kind != MODE_EDIT_END; edit++) {
        // On a directory, set-ID bits that the edit does not name are neither set nor cleared.
        mode_t omit = is_directory ? set_id_bits & ~edit->named_bits : 0;
        mode_t value = edit->perm_bits;
        if (edit->kind == MODE_EDIT_COPY) {
            value &= mode;
            // A permission held by the source class is spread to all classes, and the who bits
            // then pick the wanted ones. For "o=g" on 0640, 040 becomes 0444 and then 04, giving
            // 0644.
            value |= ((value & 0444) ? 0444 : 0) | ((value & 0222) ? 0222 : 0) | ((value & 0111) ? 0111 : 0);
        } else if (edit->kind == MODE_EDIT_X_IF_ANY_X) {
            // The test uses the mode as edited so far, so "a-x,a+X" leaves a regular file without
            // execute bits, while a directory gets them back.
            if ((mode & 0111) || is_directory)
                value |= 0111;
        }
        // Without class letters the umask filters the value: "+w" under umask 022 adds only 0200.
        value &= (edit->who_bits ? edit->who_bits : ~umask_value) & ~omit;
        switch (edit->action) {
        case '=': {
            // Without class letters, an assignment also clears the bits that the umask withheld:
            // "=r" under umask 027 turns a regular file's 0775 into 0440.
            mode_t preserved = (edit->who_bits ? ~edit->who_bits : 0) | omit;
            named |= all_bits & ~preserved;
            mode = (mode & preserved) | value;
            break;
        }
        case '+':
            named |= value;
            mode |= value;
            break;
        case '-':
            named |= value;
            mode &= ~value;
            break;
        }
    }
    if (named_bits)
        *named_bits = named;
    return mode & all_bits;
}

void mode_letters(mode_t mode, char* buffer)
{
    char type = '?';
    if (S_ISREG(mode))
        type = '-';
    else if (S_ISDIR(mode))
        type = 'd';
    else if (S_ISBLK(mode))
        type = 'b';
    else if (S_ISCHR(mode))
        type = 'c';
    else if (S_ISLNK(mode))
        type = 'l';
    else if (S_ISFIFO(mode))
        type = 'p';
    else if (S_ISSOCK(mode))
        type = 's';
    buffer[0] = type;
    buffer[1] = mode & 0400 ? 'r' : '-';
    buffer[2] = mode & 0200 ? 'w' : '-';
    // A capital letter shows a special bit without its execute bit: 04755 starts "rws", 04644
    // starts "rwS". The group and sticky positions work the same way.
    buffer[3] = mode & 04000 ? (mode & 0100 ? 's' : 'S') : (mode & 0100 ? 'x' : '-');
    buffer[4] = mode & 040 ? 'r' : '-';
    buffer[5] = mode & 020 ? 'w' : '-';
    buffer[6] = mode & 02000 ? (mode & 010 ? 's' : 'S') : (mode & 010 ? 'x' : '-');
    buffer[7] = mode & 04 ? 'r' : '-';
    buffer[8] = mode & 02 ? 'w' : '-';
    buffer[9] = mode & 01000 ? (mode & 01 ? 't' : 'T') : (mode & 01 ? 'x' : '-');
    buffer[10] = ' ';
    buffer[11] = '\0';
}

void stat_mode_letters(const struct stat* status, char* buffer) { mode_letters(status->st_mode, buffer); }
