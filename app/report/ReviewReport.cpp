/*
 * Turns a ReviewReport into one HTML page. reportedNotes chooses and orders the notes.
 * reviewReportMarkup writes a facts table, then a notes table whose optional columns appear only
 * when some note fills them, and every free text goes through escaped. Stills are either inlined
 * as base64 data URIs or named with stillResourceUrl. The PDF path registers its images under
 * those same names before it sets this markup.
 */
#include "report/ReviewReport.h"

#include "notes/NoteText.h"
#include "common/FrameClock.h"
#include "common/TimeForms.h"

#include <QLocale>
#include <algorithm>
#include <QRegularExpression>

namespace {
QString escaped(const QString &text)
{
    // \r\n is tried before the single characters, so a Windows line end gives one <br>, not two:
    // "a\r\nb" becomes "a<br>b".
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    // Escaping has to come before the replacement, or the inserted <br> tags would themselves be
    // escaped into visible text.
    return replaceUnwritableCharacters(text).toHtmlEscaped().replace(lineBreak, QStringLiteral("<br>"));
}

// Qt's text document, which lays out the PDF, reads only part of this CSS; a browser reads all of it.
const char *const style = R"(body { font-family: sans-serif; color: #222; }
h1 { font-size: 18pt; }
table.facts th { text-align: left; padding-right: 12px; }
table.notes { border-collapse: collapse; width: 100%; margin-top: 12px; }
table.notes th, table.notes td { border-bottom: 1px solid #bbb; padding: 6px; text-align: left; vertical-align: top; }
td.time { white-space: nowrap; font-family: monospace; }
)";
} // namespace

QUrl stillResourceUrl(const QUuid &noteId)
{
    return QUrl(QStringLiteral("still-") + noteId.toString(QUuid::WithoutBraces) + QStringLiteral(".jpg"));
}

ReviewNotes reportedNotes(const ReviewReport &report)
{
    // A copy, so the filtering and sorting leave the report's own list untouched.
    ReviewNotes notes = report.notes;
    if (report.leaveDoneOut)
        notes.removeIf([](const ReviewNote &note) { return note.done; });
    sortNotes(notes);
    return notes;
}

QString reviewReportMarkup(const ReviewReport &report, StillLinks links)
{
    const ReviewNotes notes = reportedNotes(report);
    // This counts all of the report's notes, not just the shown ones, so the facts can say how
    // many were left out. For example, 5 notes with 2 done and leaveDoneOut set give "3 open (2
    // done left out)".
    const auto done = std::count_if(report.notes.cbegin(), report.notes.cend(), [](const ReviewNote &n) { return n.done; });
    // Columns only when they say something: each costs the note text width in the PDF.
    const bool authors = std::any_of(notes.cbegin(), notes.cend(), [](const ReviewNote &n) { return !n.author.isEmpty(); });
    // Read from the shown notes, so with leaveDoneOut no shown note is done and the Status column
    // is dropped.
    const bool statuses = std::any_of(notes.cbegin(), notes.cend(), [](const ReviewNote &n) { return n.done; });
    // Any still gives every row a Frame cell; a note without a still gets an empty one.
    const bool pictures = !report.stills.isEmpty();
    const QString name = escaped(report.fileName);
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Review notes: ")
            + name + QStringLiteral("</title>\n<style>\n") + QLatin1String(style)
            + QStringLiteral("</style>\n</head>\n<body>\n<h1>Review notes</h1>\n<table class=\"facts\">\n");
    // Label and value are inserted as they are, so the calls below escape any free text before
    // passing it.
    const auto fact = [&html](const QString &label, const QString &value) {
        html += QStringLiteral("<tr><th>") + label + QStringLiteral("</th><td>") + value + QStringLiteral("</td></tr>\n");
    };
    fact(QStringLiteral("File"), name);
    // A negative duration means unknown; zero is still formatted as a time.
    fact(QStringLiteral("Duration"), report.duration >= 0 ? formatNoteTime(report.duration) : QStringLiteral("Unknown"));
    fact(QStringLiteral("Date"), escaped(QLocale::c().toString(report.date, QStringLiteral("yyyy-MM-dd HH:mm"))));
    QString count = QString::number(notes.size());
    if (report.leaveDoneOut && done > 0)
        count += QStringLiteral(" open (%1 done left out)").arg(done);
    else if (done > 0)
        count += QStringLiteral(" (%1 done)").arg(done);
    fact(QStringLiteral("Notes"), count);
    // The header cells are added in the same order and under the same conditions as the row cells
    // in the loop, which keeps the columns aligned.
    html += QStringLiteral("</table>\n<table class=\"notes\">\n<tr><th>Time</th>");
    if (report.timecode)
        html += QStringLiteral("<th>Timecode</th>");
    html += QStringLiteral("<th>Note</th>");
    if (authors)
        html += QStringLiteral("<th>Author</th>");
    if (statuses)
        html += QStringLiteral("<th>Status</th>");
    html += pictures ? QStringLiteral("<th>Frame</th></tr>\n") : QStringLiteral("</tr>\n");
    const QString dash = QStringLiteral(" \u2013 ");
    for (const ReviewNote &note : notes) {
        const QString time = formatNoteTime(note.time);
        html += QStringLiteral("<tr><td class=\"time\">") + time;
        if (note.end)
            html += dash + formatNoteTime(*note.end);
        html += QStringLiteral("</td>");
        if (const auto &tc = report.timecode) {
            // The millisecond time is first turned into the frame showing then at the file's rate,
            // and that frame is labelled counting from the file's start timecode.
            const auto label = [&tc](qint64 ms) { return frameLabel(frameShowingAt(ms, tc->rate), tc->rate, tc->start); };
            html += QStringLiteral("<td class=\"time\">") + label(note.time);
            if (note.end)
                html += dash + label(*note.end);
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("<td class=\"note\" dir=\"auto\">")
                + escaped(note.text) + QStringLiteral("</td>");
        if (authors)
            html += QStringLiteral("<td class=\"author\" dir=\"auto\">") + escaped(note.author) + QStringLiteral("</td>");
        if (statuses)
            html += note.done ? QStringLiteral("<td class=\"status\">Done</td>") : QStringLiteral("<td class=\"status\">Open</td>");
        if (pictures) {
            html += QStringLiteral("<td class=\"frame\">");
            // A note with no still keeps its empty cell, so the row's columns stay aligned.
            const auto still = report.stills.constFind(note.id);
            if (still != report.stills.cend()) {
                // An embedded page carries the JPEG bytes in the src itself; a resource page
                // carries only the name the text document was given the image under.
                const QString source = links == StillLinks::embedded
                                           ? QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(still->toBase64())
                                           : stillResourceUrl(note.id).toString();
                html += QStringLiteral("<img src=\"") + source + QStringLiteral("\" alt=\"Frame at ") + time
                        + QStringLiteral("\" width=\"200\">");
            }
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

QByteArray reviewReportHtml(const ReviewReport &report)
{
    // UTF-8 matches the meta charset written in the page head.
    return reviewReportMarkup(report, StillLinks::embedded).toUtf8();
}
