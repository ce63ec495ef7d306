/*
 * Turns note text into the forms the table, the exports and the notes file need: trimmed, folded
 * onto one line, with line breaks flattened, cut to its first meaningful line, cleared of
 * characters files cannot hold, and a note's time or range as text. Most functions walk whole code
 * points from codePoints, so a character outside the BMP is tested and copied as one unit rather
 * than as two surrogate halves.
 */
#include "notes/NoteText.h"

#include "common/TimeForms.h"

#include <QList>
#include <QRegularExpression>

namespace {
QList<uint> codePoints(const QString &text)
{
    return text.toUcs4();
}
} // namespace

QString trimNoteText(const QString &text)
{
    const QList<uint> cps = codePoints(text);
    qsizetype begin = 0;
    qsizetype end = cps.size();
    while (begin < end && QChar::isSpace(cps[begin]))
        ++begin;
    while (end > begin && QChar::isSpace(cps[end - 1]))
        --end;
    // When the text is all white space, begin meets end and the result is an empty string.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.constData()) + begin, end - begin);
}

QString foldOntoOneLine(const QString &text)
{
    QString out;
    bool pendingSpace = false;
    for (const uint cp : codePoints(text)) {
        if (QChar::isSpace(cp)) {
            // Leading white space adds nothing because out is still empty, and trailing white
            // space only sets the flag before the loop ends, so "  a \n b " becomes "a b".
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out.append(QLatin1Char(' '));
        pendingSpace = false;
        const char32_t c = cp;
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

QString lineBreaksAsSpaces(const QString &text)
{
    QString out = text;
    // CR LF goes first so that it yields one space, not two; every other break is a single UTF-16
    // unit and is replaced in the loop.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return out;
}

QString firstLineOf(const QString &text)
{
    // The same breaks as lineBreaksAsSpaces; CR LF is one break, and a blank line between them is skipped anyway.
    static const QRegularExpression breaks(QStringLiteral("[\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]"));
    QStringList lines = text.split(breaks);
    // Only lines holding just white space are dropped; the line kept is not trimmed.
    // "\n\nfirst\r\nsecond" leaves "first" and "second", so the result is "first …".
    lines.removeIf([](const QString &line) { return trimNoteText(line).isEmpty(); });
    if (lines.isEmpty())
        return QString();
    return lines.size() == 1 ? lines.front() : lines.front() + QStringLiteral(" …");
}

QString replaceUnwritableCharacters(const QString &text)
{
    QList<uint> cps = codePoints(text); // unpaired surrogates already come out as U+FFFD
    for (uint &cp : cps) {
        // Tab, LF, CR and U+0085 stay because they are line or column breaks; every other C0 code,
        // DEL and the rest of C1 count as control.
        const bool control = (cp < 0x20 && cp != u'\t' && cp != u'\n' && cp != u'\r') || (cp >= 0x7F && cp <= 0x9F && cp != 0x85);
        if (control || cp == 0xFFFE || cp == 0xFFFF)
            cp = QChar::ReplacementCharacter;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.constData()), cps.size());
}

QString noteSpanText(qint64 time, std::optional<qint64> end)
{
    // A note without an end is a single point in time.
    if (!end)
        return formatNoteTime(time);
    return formatNoteTime(time) + QStringLiteral(" – ") + formatNoteTime(*end);
}
