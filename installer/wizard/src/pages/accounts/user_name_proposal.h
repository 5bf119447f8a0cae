// The user name proposed from a personal name.
#pragma once

class QString;

// Initials of every word but the last, then the last word, in compatibility
// composed lower case, without white-space or control characters, at most 32
// UTF-16 code units.
QString propose_user_name(const QString& personal_name);
