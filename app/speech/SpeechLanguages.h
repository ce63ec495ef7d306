#pragma once

#include <QList>
#include <QString>

// A language the recogniser may be told to expect: the code it takes and the title the pop-up shows.
struct SpeechLanguage {
    QString code;
    QString title;
};

// Every choice in pop-up order, automatic detection first: the language pop-up is filled from it.
const QList<SpeechLanguage> &speechLanguages();

// The code for the pop-up's selected index; automatic detection for no or an unknown selection.
QString speechLanguageCode(int selectedIndex);
