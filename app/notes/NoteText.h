#pragma once

#include <QString>
#include <optional>

// White space here is every code point Qt counts as space: Unicode White_Space and the line breaks.

// The text without white space at either end.
QString trimNoteText(const QString &text);
// Runs of white space folded to one space, none at either end: a note on one line.
QString foldOntoOneLine(const QString &text);
// Each line break (CR LF counting as one) shown as a space, everything else as it is: a note in one table row.
QString lineBreaksAsSpaces(const QString &text);
// The first line holding more than white space, then " …" when more such lines follow: a note in one table row
// that says it goes on.
QString firstLineOf(const QString &text);
// Control characters other than tab and the line breaks, U+FFFE, U+FFFF and unpaired surrogates replaced by
// U+FFFD: XML and caption files cannot hold them, and a visible mark beats a character that silently vanishes.
QString replaceUnwritableCharacters(const QString &text);

// A note's time as the table shows it: "m:ss.mmm", or "m:ss.mmm – m:ss.mmm" for a range.
QString noteSpanText(qint64 time, std::optional<qint64> end);
