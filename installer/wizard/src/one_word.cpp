/*
 * Defines which characters break a word; the whole-text test and the line edit's validator both
 * rest on that one rule.
 */
#include "one_word.h"

#include <QString>

#include <algorithm>

bool breaks_a_word(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

bool is_one_word(const QString& text) { return std::none_of(text.begin(), text.end(), breaks_a_word); }

QValidator::State OneWordValidator::validate(QString& input, int&) const
{
    // No Intermediate state is needed, since every beginning of a word, even empty text, is
    // acceptable itself.
    return is_one_word(input) ? Acceptable : Invalid;
}
