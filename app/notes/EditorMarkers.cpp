/*
 * Turns review notes into two editor marker documents, a CMX 3600 EDL read by DaVinci Resolve and
 * an FCPXML document for Final Cut Pro. Both exporters start from markersByFrame, which sorts a
 * copy of the notes and groups those landing on one frame. The EDL writes one event per group,
 * joining the texts. The FCPXML writes one marker per note, placed at its group's frame. Timing
 * comes from the shared frame helpers (frameAt, framesCovered, countOfLabel, formatLabel), so both
 * files count frames at the same EditRate.
 */
#include "notes/EditorMarkers.h"

#include "common/BaseName.h"

#include "notes/NoteExports.h"
#include "notes/NoteText.h"

#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamWriter>
#include <algorithm>

namespace ReviewExport {

namespace {
// A marker's frames starts at 1, so a group of point notes still lasts one frame. Its done starts
// true and is ANDed with each note, so a single open note makes it false.
struct FrameMarker {
    qint64 frame = 0;
    ReviewNotes notes;
    qint64 frames = 1; // the longest of its notes
    bool done = true;  // every note on it is
};

// Sorted notes grouped by their first frame: an editor keeps one marker per frame.
QList<FrameMarker> markersByFrame(const ReviewNotes &notes, EditRate rate)
{
    // A copy is sorted, leaving the caller's list in its order.
    ReviewNotes sorted = notes;
    sortNotes(sorted);
    QList<FrameMarker> markers;
    for (const ReviewNote &note : sorted) {
        const qint64 frame = frameAt(note.time, rate);
        // Only the last marker is compared, so notes on one frame share a marker only when they
        // lie next to each other in the sorted order.
        if (markers.isEmpty() || markers.last().frame != frame)
            markers.append(FrameMarker{frame, {}});
        FrameMarker &marker = markers.last();
        marker.notes.append(note);
        // Notes covering 1 and 48 frames on one frame give a marker of 48.
        marker.frames = std::max(marker.frames, framesCovered(note, rate));
        marker.done = marker.done && note.done;
    }
    return markers;
}

// Seconds as FCPXML writes them: a count of frame durations over the rate's numerator.
QString rationalSeconds(qint64 frames, EditRate rate)
{
    if (frames == 0)
        return QStringLiteral("0s");
    // At a rate of 24000/1001, 3 frames give "3003/24000s". This keeps the time exact where a
    // decimal would drift.
    return QStringLiteral("%1/%2s").arg(frames * rate.denominator).arg(rate.numerator);
}
} // namespace

QString resolveMarkerName(const QString &text)
{
    QString name = replaceUnwritableCharacters(foldOntoOneLine(text));
    // "|" opens the next field of the " |C: |M: |D:" line written after each event, so it cannot
    // stay in a name.
    name.replace(QLatin1Char('|'), QChar(0x00A6));
    return name;
}

QByteArray resolveMarkersEdl(const ReviewNotes &notes, EditRate rate, const QString &title, const Timecode &start,
                             const std::optional<SourceTimecode> &source)
{
    // One FCM line counts every timecode of the list, so the timeline follows the file's drop-frame.
    const bool dropFrame = source && source->dropFrame && dropFrameApplies(rate);
    // An hour above 23 becomes -1 here, and so does any timecode countOfLabel cannot count at this
    // rate; both are rejected together below.
    const qint64 first = start.hours > 23 ? -1 : countOfLabel(start, rate, dropFrame);
    if (first < 0)
        throw ReviewError{QStringLiteral("The timeline start is not a timecode at this frame rate.")};
    // Every label is taken modulo this count, so a frame count of a whole day or more starts again
    // from 0.
    const qint64 day = countOfLabel(Timecode{24, 0, 0, 0}, rate, dropFrame);
    // The record side never gets here at or past day, because of the check below. The modulo
    // matters for the source side and the out points, where a source starting near midnight wraps.
    const auto label = [&](qint64 count) { return formatLabel(count % day, rate, dropFrame).toLatin1(); };
    QByteArray out;
    out.append("TITLE: ")
        .append(resolveMarkerName(title).toUtf8())
        .append(dropFrame ? "\r\nFCM: DROP FRAME\r\n\r\n" : "\r\nFCM: NON-DROP FRAME\r\n\r\n");
    int event = 0;
    for (const FrameMarker &marker : markersByFrame(notes, rate)) {
        const qint64 in = first + marker.frame;
        // A marker must end before day. For example, in = day − 10 with 10 frames is rejected.
        if (in + marker.frames >= day)
            throw ReviewError{QStringLiteral("A note is outside the editor’s supported timecode range.")};
        const QByteArray from = label(in);
        const QByteArray to = label(in + 1);
        // The source runs on its own clock, and like a deck's wraps at midnight.
        const qint64 sourceIn = source ? source->startFrame + marker.frame : in;
        const QByteArray sourceFrom = label(sourceIn);
        const QByteArray sourceTo = label(sourceIn + 1);
        // Starting from 0, the first event is 1, and 999 is followed by 1.
        event = event % 999 + 1;
        // Event, reel, track, transition, then source in/out and record in/out: the fixed CMX 3600 columns.
        out.append(QString::asprintf("%03d  %-8s %-5s %-8s %s %s %s %s\r\n", event, "001", "V", "C",
                                     sourceFrom.constData(), sourceTo.constData(), from.constData(), to.constData())
                       .toLatin1());
        QStringList texts;
        for (const ReviewNote &note : marker.notes)
            texts.append(note.text);
        // The event stays one frame, as Resolve writes its own markers; the length is the marker's duration.
        out.append(marker.done ? " |C:ResolveColorGreen |M:" : " |C:ResolveColorBlue |M:")
            .append(resolveMarkerName(texts.join(QStringLiteral(" / "))).toUtf8())
            .append(" |D:")
            .append(QByteArray::number(marker.frames))
            .append("\r\n\r\n");
    }
    return out;
}

QByteArray finalCutMarkers(const ReviewNotes &notes, EditRate rate, const FcpxmlMedia &media,
                           const std::optional<SourceTimecode> &source)
{
    // The asset and the clip begin at the file's own timecode. Without one they begin at 0.
    const qint64 first = source ? source->startFrame : 0;
    const QString start = rationalSeconds(first, rate);
    // DF is written only when the source is drop-frame and the rate allows drop-frame; otherwise
    // NDF.
    const QString tcFormat = source && source->dropFrame && dropFrameApplies(rate) ? QStringLiteral("DF")
                                                                                   : QStringLiteral("NDF");
    const QList<FrameMarker> markers = markersByFrame(notes, rate);
    // The clip covers every marker even when the media's length is unknown or shorter.
    qint64 lastMarker = 0;
    for (const FrameMarker &marker : markers)
        lastMarker = std::max(lastMarker, marker.frame + marker.frames);
    // The max with 1 keeps the clip at least one frame long, even with no media duration and no
    // markers.
    const QString duration = rationalSeconds(std::max({frameAt(media.duration, rate), lastMarker, qint64(1)}), rate);
    const QString name = replaceUnwritableCharacters(baseName(media.path));
    const bool sized = media.width > 0 && media.height > 0;

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE fcpxml>"));
    xml.writeStartElement(QStringLiteral("fcpxml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.10"));

    xml.writeStartElement(QStringLiteral("resources"));
    xml.writeEmptyElement(QStringLiteral("format"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("r1"));
    // A single frame's duration, for example "1001/24000s" at 23.976.
    xml.writeAttribute(QStringLiteral("frameDuration"), rationalSeconds(1, rate));
    xml.writeAttribute(QStringLiteral("width"), QString::number(sized ? media.width : 1920));
    xml.writeAttribute(QStringLiteral("height"), QString::number(sized ? media.height : 1080));
    xml.writeStartElement(QStringLiteral("asset"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("r2"));
    xml.writeAttribute(QStringLiteral("name"), name);
    // start and duration are in the clip's source time, counted from the file's timecode.
    xml.writeAttribute(QStringLiteral("start"), start);
    xml.writeAttribute(QStringLiteral("duration"), duration);
    xml.writeAttribute(QStringLiteral("hasVideo"), media.hasVideo ? QStringLiteral("1") : QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("hasAudio"), media.hasAudio ? QStringLiteral("1") : QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("r1"));
    xml.writeEmptyElement(QStringLiteral("media-rep"));
    xml.writeAttribute(QStringLiteral("kind"), QStringLiteral("original-media"));
    // FullyEncoded percent-escapes spaces and non-ASCII characters of the path in the URL.
    xml.writeAttribute(QStringLiteral("src"), QUrl::fromLocalFile(media.path).toString(QUrl::FullyEncoded));
    xml.writeEndElement(); // asset
    xml.writeEndElement(); // resources

    xml.writeStartElement(QStringLiteral("library"));
    xml.writeStartElement(QStringLiteral("event"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Review Notes"));
    xml.writeStartElement(QStringLiteral("project"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeStartElement(QStringLiteral("sequence"));
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("r1"));
    xml.writeAttribute(QStringLiteral("duration"), duration);
    // The sequence starts at 0 and the clip sits at offset 0, so the clip opens the sequence
    // whatever its source start.
    xml.writeAttribute(QStringLiteral("tcStart"), QStringLiteral("0s"));
    xml.writeAttribute(QStringLiteral("tcFormat"), tcFormat);
    xml.writeStartElement(QStringLiteral("spine"));
    xml.writeStartElement(QStringLiteral("asset-clip"));
    xml.writeAttribute(QStringLiteral("ref"), QStringLiteral("r2"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeAttribute(QStringLiteral("offset"), QStringLiteral("0s"));
    xml.writeAttribute(QStringLiteral("start"), start);
    xml.writeAttribute(QStringLiteral("duration"), duration);
    xml.writeAttribute(QStringLiteral("tcFormat"), tcFormat);
    for (const FrameMarker &marker : markers) {
        for (const ReviewNote &note : marker.notes) {
            xml.writeEmptyElement(QStringLiteral("marker"));
            // Markers lie in source time, so the source start is added. Notes of one group all get
            // the same start.
            xml.writeAttribute(QStringLiteral("start"), rationalSeconds(first + marker.frame, rate));
            // Each note keeps its own length here, unlike the EDL, where a group takes its
            // longest.
            xml.writeAttribute(QStringLiteral("duration"), rationalSeconds(framesCovered(note, rate), rate));
            xml.writeAttribute(QStringLiteral("value"), replaceUnwritableCharacters(note.text));
            // Only a to-do marker has "completed", so open notes stay plain markers and done ones show ticked.
            if (note.done)
                xml.writeAttribute(QStringLiteral("completed"), QStringLiteral("1"));
            // An empty author writes no note attribute at all.
            if (!note.author.isEmpty())
                xml.writeAttribute(QStringLiteral("note"), replaceUnwritableCharacters(note.author));
        }
    }
    xml.writeEndDocument(); // closes every open element
    return out;
}

} // namespace ReviewExport
