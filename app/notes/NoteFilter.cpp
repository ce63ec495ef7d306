/*
 * Folds text for accent- and case-insensitive search: compatibility decomposition, then combining
 * marks dropped, then case folding. The filter is folded the same way and split into words, and
 * each word must occur somewhere in the folded text.
 */
#include "notes/NoteFilter.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

QString foldForSearch(const QString &text)
{
    // NFKD splits "é" into "e" plus a combining accent, which the loop drops, and turns "ﬁ" into
    // "fi".
    const QList<uint> decomposed = text.normalized(QString::NormalizationForm_KD).toUcs4();
    QString kept;
    kept.reserve(decomposed.size());
    for (const uint cp : decomposed) {
        const QChar::Category category = QChar::category(cp);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        const char32_t c = cp;
        kept.append(QString::fromUcs4(&c, 1));
    }
    return kept.toCaseFolded();
}

QStringList searchWords(const QString &filter)
{
    return foldForSearch(filter).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

bool containsSearchWords(const QString &text, const QStringList &words)
{
    // An empty or blank filter matches every note.
    if (words.isEmpty())
        return true;
    const QString folded = foldForSearch(text);
    return std::all_of(words.cbegin(), words.cend(), [&](const QString &word) { return folded.contains(word); });
}
