#include "fileutils/yes_no.h"

#include "fileutils/diag.h"
#include "fileutils/locale_info.h"
#include "fileutils/translate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace {

answer_pattern_cache yes_cache;
answer_pattern_cache no_cache;

const char* locale_item_or_null(int item)
{
    const char* text = langinfo_or_empty(item);
    return text && *text ? text : nullptr;
}

void empty_cache(answer_pattern_cache& cache)
{
    if (!cache.text)
        return;
    pattern_free(&cache.compiled);
    std::free(cache.text);
    cache.text = nullptr;
}

}  // namespace

const char* answer_pattern(const char* built_in, int locale_item, bool posix)
{
    if (posix) {
        if (const char* item = locale_item_or_null(locale_item))
            return item;
    }
    const char* translated = translate(built_in);
    if (translated != built_in)
        return translated;
    if (const char* item = locale_item_or_null(locale_item))
        return item;
    return built_in;
}

int answer_pattern_match(const char* reply, const char* pattern, answer_pattern_cache& cache)
{
    if (!cache.text || std::strcmp(cache.text, pattern) != 0) {
        empty_cache(cache);
        // The locale's buffer may be overwritten while compiling: work on a copy.
        char* copy = strdup(pattern);
        if (!copy)
            return -1;
        if (pattern_compile(&cache.compiled, copy, REG_EXTENDED) != 0) {
            std::free(copy);
            return -1;
        }
        cache.text = copy;
    }
    return pattern_exec(&cache.compiled, reply, 0, nullptr, 0) == 0 ? 1 : 0;
}

int classify_answer(const char* reply)
{
    const bool posix = std::getenv("POSIXLY_CORRECT") != nullptr;
    int yes = answer_pattern_match(reply, answer_pattern("^[yY]", YESEXPR, posix), yes_cache);
    if (yes < 0)
        return -1;
    if (yes > 0)
        return 1;
    int no = answer_pattern_match(reply, answer_pattern("^[nN]", NOEXPR, posix), no_cache);
    return no > 0 ? 0 : -1;
}

bool answer_is_yes()
{
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length = getline(&line, &capacity, stdin);
    bool yes = false;
    if (length > 0) {
        if (line[length - 1] == '\n')
            line[length - 1] = '\0';
        yes = classify_answer(line) > 0;
    }
    free_keep_errno(line);
    return yes;
}
