#pragma once

#include "common/ReviewError.h"
#include "notes/ReviewNote.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the reviewer is asked before a format writes; a format reads only what it asks for.
struct NoteExportSettings {
    double frameRate = 0;
};

// One way to export the notes.
struct NoteExportFormat {
    QString title;      // its item in the export pop-up
    QString nameSuffix; // after the media's base name in the proposed file name
    QString extension;
    QString doneMessage;
    QString frameRateQuestion; // asked first when not empty
    // The file's bytes; throws ReviewError with the message to show instead.
    QByteArray (*write)(const ReviewNotes &notes, const NoteExportSettings &settings);
};

// The export pop-up's formats in order: the pop-up is filled from it and its items carry their index here.
const QList<NoteExportFormat> &noteExportFormats();
