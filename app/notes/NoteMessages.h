#pragma once

#include <QString>
#include <QStringList>

// What the note actions put on the status line.
inline const QString notesUnreadableMessage =
    QStringLiteral("Saved notes could not be read. The existing file was preserved.");
inline const QString emptyNoteMessage = QStringLiteral("Enter a note before saving.");
inline const QString noteTooLongMessage =
    QStringLiteral("This note is too long to save. Keep it under 100,000 characters.");
inline const QString noteDeletedElsewhereMessage = QStringLiteral("This note was deleted in another window.");
inline const QString noteSaveFailedPrefix = QStringLiteral("Could not save the note. "); // then the reason
inline const QString noteSavedMessage = QStringLiteral("Note saved on this device.");
inline const QString noteDeleteFailedPrefix = QStringLiteral("Could not delete the note. "); // then the reason
inline const QString noteDeletedMessage = QStringLiteral("Note deleted.");
// The changes Undo and Redo name, after these prefixes ("Undone: Delete Note.").
inline const QString noteUndonePrefix = QStringLiteral("Undone: ");
inline const QString noteRedonePrefix = QStringLiteral("Redone: ");
inline const QString noteAddChange = QStringLiteral("Add Note");
inline const QString noteEditChange = QStringLiteral("Edit Note");
inline const QString noteDeleteChange = QStringLiteral("Delete Note");
inline const QString noteDoneChange = QStringLiteral("Toggle Done");
inline const QString outBeforeInMessage = QStringLiteral("The out point cannot be before the in point.");
inline const QString noInPointMessage = QStringLiteral("Mark In first: an out point ends a note's range.");
inline const QString noLoopRangeMessage = QStringLiteral("Select a note with a range, or mark an in and an out point, to loop.");
// Opening a file whose notes were kept under another path (moved, renamed or copied).
inline QString notesFoundMessage(const QString &earlierMedia)
{
    return QStringLiteral("Notes found for this file under its earlier name “%1”.").arg(earlierMedia);
}

// Each export format's status once its file is written.
inline const QString kdenliveExportedMessage = QStringLiteral("Kdenlive markers exported.");
inline const QString audacityExportedMessage = QStringLiteral("Audacity labels exported.");
inline const QString csvExportedMessage = QStringLiteral("CSV exported.");
inline const QString resolveExportedMessage = QStringLiteral("Resolve markers exported.");
inline const QString finalCutExportedMessage = QStringLiteral("Final Cut Pro markers exported.");
inline const QString noteCaptionsExportedMessage = QStringLiteral("Note captions exported.");
inline const QString reportExportedMessage = QStringLiteral("Review report exported.");

// The report's question when some notes are done, its choices (all notes first), and the refusal when every
// note is done and only open ones were asked for.
inline const QString reportNotesQuestion = QStringLiteral("Choose the notes for the report");
inline const QStringList reportNotesChoices{QStringLiteral("All notes"), QStringLiteral("Open notes only")};
inline const QString noOpenNotesMessage = QStringLiteral("Every note is done, so there are no open notes to report.");
