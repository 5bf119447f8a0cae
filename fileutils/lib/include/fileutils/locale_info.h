// Locale items for messages, quoting and pattern matching.
#pragma once

// The C library's locale item; 10200-10211 (stand-alone month names)
// are answered with the month names.
const char* langinfo_or_empty(int item);

// The name of the current locale's character encoding; "ASCII" when unknown.
const char* locale_codeset();
