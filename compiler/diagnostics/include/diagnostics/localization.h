// Locale set-up, message translation and the locale's quote strings.
#pragma once

#include <cstddef>

extern const char* quote_open_text;
extern const char* quote_close_text;
extern const char* locale_charset_name;
extern bool locale_is_utf8;

// Allocation and release used for identifier_to_locale_text results.
extern void* (*identifier_to_locale_alloc)(size_t size);
extern void (*identifier_to_locale_free)(void* block);

void init_localization();
// Looks a message identifier up in the "tov" catalogue.
const char* diagnostic_translate(const char* message_id);
const char* diagnostic_translate_plural(const char* singular, const char* plural, unsigned long count);
int message_display_width(const char* text);
char* spaces_for_message(const char* text);
const char* identifier_to_locale_text(const char* identifier);
