/*
 * Holds the catalogue the export pop-up is filled from, and the frame-rate menu offered before a
 * format writes. Each entry pairs its file naming and messages with a write function that takes
 * the notes and the NoteExportSettings gathered from the reviewer. The helpers here turn the
 * chosen double rate into an EditRate and carry the file's own start timecode over to it. Entries
 * without a frameRateQuestion write at once, and the two report entries have no writer and are
 * told apart by kind.
 */
#include "notes/NoteExportFormats.h"

#include "notes/NoteCaptions.h"
#include "notes/NoteCsv.h"
#include "common/Timecode.h"
#include "notes/NoteMessages.h"

#include <cmath>

namespace {

const QString editorRateDetail = QStringLiteral("Choose the frame rate used by the destination project.");

EditRate chosenRate(const NoteExportSettings &settings)
{
    // Every writer fed from here sees the same EditRate for one chosen double; the markers JSON
    // entry takes settings.frameRate as a double instead.
    return editRateOf(settings.frameRate);
}

// The file's own timecode at the rate the reviewer chose.
std::optional<SourceTimecode> chosenTimecode(const NoteExportSettings &settings)
{
    // Without a file timecode the writers get nullopt and count from zero, so the CSV starts at
    // 00:00:00:00.
    if (!settings.timecode)
        return std::nullopt;
    // The start timecode was counted at timecodeRate; it is converted to the chosen rate so that
    // each writer gets one start and one rate.
    return sourceTimecodeAt(*settings.timecode, settings.timecodeRate, chosenRate(settings));
}

QByteArray resolveMarkers(const ReviewNotes &notes, const NoteExportSettings &settings)
{
    // The typed text is parsed before anything is written; a failure throws ReviewError, which
    // exportAs shows in the status instead of opening a save panel.
    const auto start = parseTimecode(settings.timelineStart);
    if (!start)
        throw ReviewError{QStringLiteral("The timeline start is not a timecode at this frame rate.")};
    return ReviewExport::resolveMarkersEdl(notes, chosenRate(settings), settings.title, *start,
                                           chosenTimecode(settings));
}

} // namespace

const QList<NoteExportFormat> &noteExportFormats()
{
    // A function-local static, built on first call and kept until the program ends, so callers may
    // hold an entry by address. The pop-up items carry their index here, so reordering the entries
    // changes which format each item picks.
    static const QList<NoteExportFormat> formats{
        {.title = QStringLiteral("Kdenlive Markers (.json)"),
         .nameSuffix = QStringLiteral("-markers"),
         .extension = QStringLiteral("json"),
         .doneMessage = kdenliveExportedMessage,
         .frameRateQuestion = QStringLiteral("Match the Kdenlive frame rate"),
         .frameRateDetail = editorRateDetail,
         .write = [](const ReviewNotes &notes, const NoteExportSettings &settings) {
             // The marker frame is rounded from this double, not from an EditRate.
             return ReviewExport::kdenliveMarkers(notes, settings.frameRate);
         }},
        {.title = QStringLiteral("Audacity Labels (.txt)"),
         .nameSuffix = QStringLiteral("-labels"),
         .extension = QStringLiteral("txt"),
         .doneMessage = audacityExportedMessage,
         .write = [](const ReviewNotes &notes, const NoteExportSettings &settings) {
             // Writes at the media's own rate rather than a chosen one, so this entry asks no
             // question; with mediaRate empty, range ends stay as marked.
             return ReviewExport::audacityLabels(notes, settings.mediaRate);
         }},
        {.title = QStringLiteral("CSV (.csv)"),
         .nameSuffix = QStringLiteral("-notes"),
         .extension = QStringLiteral("csv"),
         .doneMessage = csvExportedMessage,
         .frameRateQuestion = QStringLiteral("Choose the timecode frame rate"),
         .frameRateDetail = QStringLiteral("The timecode column counts frames at this rate."),
         .write = [](const ReviewNotes &notes, const NoteExportSettings &settings) {
             return ReviewExport::notesCsv(notes, chosenRate(settings), chosenTimecode(settings));
         }},
        {.title = QStringLiteral("DaVinci Resolve Markers (.edl)"),
         .nameSuffix = QStringLiteral("-markers"),
         .extension = QStringLiteral("edl"),
         .doneMessage = resolveExportedMessage,
         .frameRateQuestion = QStringLiteral("Match the Resolve timeline"),
         .frameRateDetail = QStringLiteral("Choose the frame rate used by the destination project and the "
                                           "timecode its timeline starts at."),
         .asksTimelineStart = true,
         .write = resolveMarkers},
        {.title = QStringLiteral("Final Cut Pro Markers (.fcpxml)"),
         .nameSuffix = QStringLiteral("-markers"),
         .extension = QStringLiteral("fcpxml"),
         .doneMessage = finalCutExportedMessage,
         .frameRateQuestion = QStringLiteral("Match the Final Cut Pro frame rate"),
         .frameRateDetail = editorRateDetail,
         .write = [](const ReviewNotes &notes, const NoteExportSettings &settings) {
             return ReviewExport::finalCutMarkers(notes, chosenRate(settings), settings.media,
                                                  chosenTimecode(settings));
         }},
        {.title = QStringLiteral("Note Captions (.srt)"),
         .nameSuffix = QStringLiteral("-notes"),
         .extension = QStringLiteral("srt"),
         .doneMessage = noteCaptionsExportedMessage,
         .frameRateQuestion = QStringLiteral("Match the video frame rate"),
         .frameRateDetail = QStringLiteral("A caption lasts at least one frame at this rate."),
         .write = [](const ReviewNotes &notes, const NoteExportSettings &settings) {
             // The chosen rate only sets the one-frame minimum and the range ends of the captions;
             // the .vtt entry below uses it the same way.
             return ReviewExport::noteCaptionsSrt(notes, chosenRate(settings));
         }},
        {.title = QStringLiteral("Note Captions (.vtt)"),
         .nameSuffix = QStringLiteral("-notes"),
         .extension = QStringLiteral("vtt"),
         .doneMessage = noteCaptionsExportedMessage,
         .frameRateQuestion = QStringLiteral("Match the video frame rate"),
         .frameRateDetail = QStringLiteral("A caption lasts at least one frame at this rate."),
         .write = [](const ReviewNotes &notes, const NoteExportSettings &settings) {
             return ReviewExport::noteCaptionsVtt(notes, chosenRate(settings));
         }},
        {.title = QStringLiteral("Review Report (.html)"),
         .nameSuffix = QStringLiteral("-report"),
         .extension = QStringLiteral("html"),
         .doneMessage = reportExportedMessage,
         .kind = NoteExportKind::reportPage},
        {.title = QStringLiteral("Review Report (.pdf)"),
         .nameSuffix = QStringLiteral("-report"),
         .extension = QStringLiteral("pdf"),
         .doneMessage = reportExportedMessage,
         .kind = NoteExportKind::reportPdf},
    };
    // The report entries have a null write, so their bytes come from the path their kind selects,
    // never from this table.
    return formats;
}

FrameRateMenu frameRateMenu(std::optional<double> mediaFrameRate)
{
    const auto &editorRates = ReviewExport::kdenliveFrameRates();
    // The default menu is the editor rates, with defaultKdenliveRate (the "24" entry) selected.
    FrameRateMenu menu{editorRates, ReviewExport::defaultKdenliveRate};
    // No picture runs faster than a thousand frames a second; anything else is a misread.
    if (!mediaFrameRate || !std::isfinite(*mediaFrameRate) || *mediaFrameRate <= 0 || *mediaFrameRate > 1000)
        return menu;
    // A rate that passed the range check is snapped to an EditRate, and its title is the ratio to
    // five significant digits; for example, if exact is 30000/1001, the ratio 29.97003 prints as
    // "29.97".
    const EditRate exact = editRateOf(*mediaFrameRate);
    QString title = QString::number(double(exact.numerator) / double(exact.denominator), 'g', 5);
    // A list entry with the same EditRate lends its own title, so the media's rate reads exactly
    // as that entry does in the menu.
    for (const auto &known : editorRates)
        if (editRateOf(known.rate) == exact)
            title = known.title;
    // Prepending makes the media's rate index 0 and selected. The stored value is the snapped
    // ratio, not the raw media value, so the export counts at the snapped rate.
    menu.rates.prepend({title + QStringLiteral(" (this file)"), double(exact.numerator) / double(exact.denominator)});
    menu.selected = 0;
    return menu;
}
