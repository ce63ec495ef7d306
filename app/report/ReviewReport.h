#pragma once

#include "common/SourceTimecode.h"
#include "notes/ReviewNote.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>
#include <optional>

// A file's own start timecode and the frame rate it counts at.
struct ReportTimecode {
    EditRate rate;
    SourceTimecode start;
};

// What a review report shows.
struct ReviewReport {
    QString fileName;                // the media's file name
    qint64 duration = -1;            // ms; below 0 when unknown
    QDateTime date;                  // when the report was made
    ReviewNotes notes;               // any order; the report sorts them
    QHash<QUuid, QByteArray> stills; // JPEG bytes by note id; audio has none, and then no picture column
    std::optional<ReportTimecode> timecode{}; // the file's own; each note then shows its frame's timecode too
    bool leaveDoneOut = false;                // only the open notes are shown, and the facts say so
};

// The notes the report shows, in time order.
ReviewNotes reportedNotes(const ReviewReport &report);

// How the report page refers to its stills.
enum class StillLinks {
    embedded, // data: URIs, for a page that stands alone
    resources // stillResourceUrl names, for a text document that is given the images
};

// The report as one HTML page: file name, duration, date, how many notes (and done or left out), then a table
// of the reported notes in time order with its time ("start – end" for a range, the end being the start of its
// last frame, as the notes table shows it), its timecode the same way when the file has its own, its text (line
// breaks kept), its author when any note has one, "Open" or "Done" when any note shown is done, and its still.
// Every text is escaped.
QString reviewReportMarkup(const ReviewReport &report, StillLinks links);

// The self-contained HTML file: the page with its stills embedded, UTF-8.
QByteArray reviewReportHtml(const ReviewReport &report);

// The name under which the page refers to a note's still with StillLinks::resources.
QUrl stillResourceUrl(const QUuid &noteId);
