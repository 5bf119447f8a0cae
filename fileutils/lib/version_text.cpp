/*
 * Prints the version and bug-report texts of a command and picks the spelling of author names. The
 * entry points differ in how the authors arrive, as variable arguments, a va_list, a
 * null-terminated array or an array with a count, and they all end in print_version_n. That prints
 * the heading, the packager, the legal notice and then the authors. Most wording goes through
 * translate first.
 */
#include "fileutils/version_text.h"

#include "fileutils/ascii_case.h"
#include "fileutils/locale_info.h"
#include "fileutils/translate.h"

#include <cstring>

const char* const version_packager = "Tarvel";

namespace {

// One more than the nine names that can be printed, which is enough to tell that there are others.
constexpr size_t most_listed_authors = 10;

// Settings of the bug-report lines.
constexpr const char* bug_address = "bugs@trindle.tarvel.org";
constexpr const char* distribution_tracker = "https://bugs.tarvel.org/";
constexpr const char* suite_home_page = "https://www.tarvel.org/trindle/";
constexpr const char* general_help_page = "https://www.tarvel.org/help/";

void print_legal_notice(FILE* stream)
{
    fputs("Copyright (C) 2023 The Tarvel Project.\n", stream);
    fputs(translate("This is free software: you may copy, change and share it\n"
                    "under the terms of its licence, which comes with the source.\n"
                    "There is NO WARRANTY, to the extent permitted by law.\n"),
          stream);
    putc('\n', stream);
}

// Each count has a whole sentence of its own, so a translation can arrange the names as its
// language needs. It must keep the same %s conversions, because the translated text is used as the
// format.
void print_authors(FILE* stream, const char* const* a, size_t n)
{
    switch (n) {
    case 0:
        break;
    case 1:
        fprintf(stream, translate("Written by %s.\n"), a[0]);
        break;
    case 2:
        fprintf(stream, translate("Written by %s and %s.\n"), a[0], a[1]);
        break;
    case 3:
        fprintf(stream, translate("Written by %s, %s, and %s.\n"), a[0], a[1], a[2]);
        break;
    case 4:
        fprintf(stream, translate("Written by %s, %s, %s,\nand %s.\n"), a[0], a[1], a[2], a[3]);
        break;
    case 5:
        fprintf(stream, translate("Written by %s, %s, %s,\n%s, and %s.\n"), a[0], a[1], a[2], a[3], a[4]);
        break;
    case 6:
        fprintf(stream, translate("Written by %s, %s, %s,\n%s, %s, and %s.\n"), a[0], a[1], a[2], a[3], a[4], a[5]);
        break;
    case 7:
        fprintf(stream, translate("Written by %s, %s, %s,\n%s, %s, %s, and %s.\n"), a[0], a[1], a[2], a[3], a[4], a[5],
                a[6]);
        break;
    case 8:
        fprintf(stream, translate("Written by %s, %s, %s,\n%s, %s, %s, %s,\nand %s.\n"), a[0], a[1], a[2], a[3], a[4],
                a[5], a[6], a[7]);
        break;
    case 9:
        fprintf(stream, translate("Written by %s, %s, %s,\n%s, %s, %s, %s,\n%s, and %s.\n"), a[0], a[1], a[2], a[3],
                a[4], a[5], a[6], a[7], a[8]);
        break;
    // Ten or more: nine names are printed and the rest become "others", so a[9] is not read.
    default:
        fprintf(stream, translate("Written by %s, %s, %s,\n%s, %s, %s, %s,\n%s, %s, and others.\n"), a[0], a[1], a[2],
                a[3], a[4], a[5], a[6], a[7], a[8]);
        break;
    }
}

}  // namespace

void print_version_n(FILE* stream, const char* command_name, const char* package, const char* version,
                     const char* const* authors, size_t author_count)
{
    // Without a command name the package takes its place at the start of the heading.
    if (command_name)
        fprintf(stream, "%s (%s) %s\n", command_name, package, version);
    else
        fprintf(stream, "%s %s\n", package, version);
    fprintf(stream, translate("Packaged by %s\n"), version_packager);
    print_legal_notice(stream);
    print_authors(stream, authors, author_count);
}

void print_version_list(FILE* stream, const char* command_name, const char* package, const char* version,
                        const char* const* authors)
{
    // The array must end with a null pointer, which is not counted.
    size_t count = 0;
    while (authors[count])
        ++count;
    print_version_n(stream, command_name, package, version, authors, count);
}

void print_version_va(FILE* stream, const char* command_name, const char* package, const char* version, va_list authors)
{
    const char* names[most_listed_authors];
    size_t count = 0;
    // Stops at the null that ends the list or after ten names. A shorter list without that null
    // would make va_arg read past the arguments.
    while (count < most_listed_authors) {
        const char* name = va_arg(authors, const char*);
        if (!name)
            break;
        names[count++] = name;
    }
    print_version_n(stream, command_name, package, version, names, count);
}

void print_version(FILE* stream, const char* command_name, const char* package, const char* version, ...)
{
    // The arguments after version must be C strings followed by a null pointer of type char*.
    va_list authors;
    va_start(authors, version);
    print_version_va(stream, command_name, package, version, authors);
    va_end(authors);
}

// Writes to standard output, unlike the version functions, which take a stream.
void print_bug_address()
{
    putchar('\n');
    printf(translate("Report bugs to: %s\n"), bug_address);
    printf(translate("Report %s bugs to: %s\n"), version_packager, distribution_tracker);
    printf(translate("%s home page: <%s>\n"), "VAM trindle", suite_home_page);
    printf(translate("General help using VAM software: <%s>\n"), general_help_page);
}

const char* author_name_display(const char* ascii_spelling, const char* utf8_spelling)
{
    const char* translation = translate(ascii_spelling);
    // An unchanged pointer means that no translation was found. The strcmp also rules out a
    // catalogue entry that merely repeats the ASCII spelling, so that the UTF-8 spelling still
    // gets its turn.
    if (translation != ascii_spelling && strcmp(translation, ascii_spelling) != 0)
        return translation;
    // The case of the codeset name does not matter: "utf-8" matches as well.
    if (ascii_casecmp(locale_codeset(), "UTF-8") == 0)
        return utf8_spelling;
    return ascii_spelling;
}
