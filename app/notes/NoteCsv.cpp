#include "notes/NoteCsv.h"

#include "notes/NoteText.h"
#include "common/TimeForms.h"

namespace ReviewExport {

QByteArray notesCsv(const ReviewNotes &notes, EditRate rate, const std::optional<SourceTimecode> &source)
{
    ReviewNotes sorted = notes;
    sortNotes(sorted);
    // Spreadsheet programs take a file without the mark for their local code page and garble accents.
    QByteArray out("\xEF\xBB\xBF" "Time,Seconds,Timecode,Note\r\n");
    for (const ReviewNote &note : sorted) {
        // Python's reader and others refuse a NUL byte.
        QString text = replaceUnwritableCharacters(note.text);
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        // The text is always quoted, so commas, quotes and line breaks in it never split a field.
        out.append(formatNoteTime(note.time).toUtf8())
            .append(',')
            .append(formatSeconds(note.time).toUtf8())
            .append(',')
            .append(frameLabel(frameAt(note.time, rate), rate, source.value_or(SourceTimecode{})).toUtf8())
            .append(",\"")
            .append(text.toUtf8())
            .append("\"\r\n");
    }
    return out;
}

} // namespace ReviewExport
