/*
 * Holds the fixed list of recogniser languages, automatic detection first, and maps a pop-up index
 * to its code.
 */
#include "speech/SpeechLanguages.h"

const QList<SpeechLanguage> &speechLanguages()
{
    static const QList<SpeechLanguage> languages{
        {QStringLiteral("auto"), QStringLiteral("Auto-detect")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("hi"), QStringLiteral("Hindi")},
    };
    return languages;
}

QString speechLanguageCode(int selectedIndex)
{
    const QList<SpeechLanguage> &languages = speechLanguages();
    // Any out-of-range index, -1 included, falls back to the first entry, "auto".
    return languages.value(selectedIndex, languages.first()).code;
}
