// Values that are one word of a script line: the executor splits its lines
// at spaces, so such a value holds no white space and no control character.
#pragma once

#include <QValidator>

class QString;

// A white-space or control character.
bool breaks_a_word(QChar c);

// Whether `text` holds no character that breaks a word (empty text does).
bool is_one_word(const QString& text);

// Refuses every edit that would put white space or a control character into
// a line edit; the edit keeps its earlier text.
class OneWordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
