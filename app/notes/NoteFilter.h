#pragma once

#include <QString>
#include <QStringList>

// Finding notes by the words they contain, ignoring case and accents: "cafe" finds "Café", "ECOLE" finds "école".

// Compatibility-decomposed, combining marks dropped, case folded.
QString foldForSearch(const QString &text);
// The filter's words, folded; none for a filter of only white space.
QStringList searchWords(const QString &filter);
// True when every word occurs somewhere in the text (in any order); always true without words.
bool containsSearchWords(const QString &text, const QStringList &words);
