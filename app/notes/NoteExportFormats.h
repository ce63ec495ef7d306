#pragma once

#include "common/ReviewError.h"
#include "notes/EditorMarkers.h"
#include "notes/NoteExports.h"
#include "notes/ReviewNote.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What the reviewer is asked before a format writes, and what is known of the open media; a format reads only
// what it needs.
struct NoteExportSettings {
    double frameRate = 0;
    QString timelineStart; // as the reviewer typed it
    QString title;         // the media's base name
    ReviewExport::FcpxmlMedia media;
    // The file's own start timecode and the rate it counts at; none without one (or without a rate).
    std::optional<SourceTimecode> timecode{};
    EditRate timecodeRate{};
    std::optional<EditRate> mediaRate{}; // the picture's own; none for sound
};

// Who makes a format's bytes: its own writer, or the report, whose stills are grabbed in a job first.
enum class NoteExportKind { notes, reportPage, reportPdf };

// One way to export the notes.
struct NoteExportFormat {
    QString title;      // its item in the export pop-up
    QString nameSuffix; // after the media's base name in the proposed file name
    QString extension;
    QString doneMessage;
    QString frameRateQuestion{}; // asked first when not empty
    QString frameRateDetail{};   // the question's informative text
    bool asksTimelineStart = false; // the question also holds a timeline start field
    // The file's bytes; throws ReviewError with the message to show instead. Null for the reports.
    QByteArray (*write)(const ReviewNotes &notes, const NoteExportSettings &settings) = nullptr;
    NoteExportKind kind = NoteExportKind::notes;
};

// The export pop-up's formats in order: the pop-up is filled from it and its items carry their index here.
const QList<NoteExportFormat> &noteExportFormats();

// The timeline start proposed in the question, and the label of its field.
inline const QString defaultTimelineStartText = QStringLiteral("01:00:00:00");
inline const QString timelineStartLabel = QStringLiteral("Timeline start");

// The frame-rate question's choices in menu order and the one chosen at first.
struct FrameRateMenu {
    QList<ReviewExport::FrameRate> rates;
    int selected = 0;
};

// The editors' rates with "24" chosen; when the media's own rate is known it comes first, marked and chosen.
FrameRateMenu frameRateMenu(std::optional<double> mediaFrameRate);
