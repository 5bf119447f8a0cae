#include "user_name_proposal.h"

#include "one_word.h"

#include <QString>
#include <QStringList>

namespace {

constexpr int maximum_user_name_length = 32;

// Spaces part the words; every other white-space or control character (a
// tab, a pasted line break) has no place in a user name.
QString without_breaks_but_spaces(const QString& text)
{
    QString kept;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || !breaks_a_word(c))
            kept += c;
    }
    return kept;
}

}  // namespace

QString propose_user_name(const QString& personal_name)
{
    const QString folded = without_breaks_but_spaces(personal_name.normalized(QString::NormalizationForm_KC).toLower());
    const QStringList words = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    QString proposal;
    if (words.size() < 2) {
        proposal = folded;
    } else {
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            proposal += words[i].front();
        proposal += words.back();
    }
    proposal.remove(QLatin1Char(' '));
    return proposal.left(maximum_user_name_length);
}
