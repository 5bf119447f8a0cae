/*
 * Wraps gettext, which returns the message pointer itself when there is no translation.
 */
#include "fileutils/translate.h"

#include <libintl.h>

const char* translate(const char* message) { return gettext(message); }
