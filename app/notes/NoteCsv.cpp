#include "notes/NoteCsv.h"

#include "notes/NoteExports.h"
#include "notes/NoteText.h"
#include "common/TimeForms.h"

namespace ReviewExport {

namespace {
// Always quoted, so commas, quotes and line breaks in it never split a field.
QByteArray quoted(const QString &value)
{
    // Python's reader and others refuse a NUL byte.
    QString text = replaceUnwritableCharacters(value);
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + text.toUtf8() + '"';
}
} // namespace

QByteArray notesCsv(const ReviewNotes &notes, EditRate rate, const std::optional<SourceTimecode> &source)
{
    ReviewNotes sorted = notes;
    sortNotes(sorted);
    const SourceTimecode start = source.value_or(SourceTimecode{});
    // Spreadsheet programs take a file without the mark for their local code page and garble accents. The first
    // four columns are those of earlier versions, in their places.
    QByteArray out("\xEF\xBB\xBF" "Time,Seconds,Timecode,Note,End,End Timecode,Duration,Status,Author\r\n");
    for (const ReviewNote &note : sorted) {
        out.append(formatNoteTime(note.time).toUtf8())
            .append(',')
            .append(formatSeconds(note.time).toUtf8())
            .append(',')
            .append(frameLabel(frameAt(note.time, rate), rate, start).toUtf8())
            .append(',')
            .append(quoted(note.text))
            .append(',');
        if (note.end)
            out.append(formatNoteTime(*note.end).toUtf8())
                .append(',')
                .append(frameLabel(frameAt(*note.end, rate), rate, start).toUtf8())
                .append(',')
                .append(formatSeconds(rangeEndMs(*note.end, rate) - note.time).toUtf8());
        else
            out.append(",,");
        out.append(note.done ? ",done," : ",open,").append(quoted(note.author)).append("\r\n");
    }
    return out;
}

} // namespace ReviewExport
