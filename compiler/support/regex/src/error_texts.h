#ifndef TARVEL_SUPPORT_REGEX_ERROR_TEXTS_H
#define TARVEL_SUPPORT_REGEX_ERROR_TEXTS_H

// The untranslated text of an error code.
const char* regex_error_text(int code);

#endif
