/*
 * Builds a label-track text and a markers JSON from a notes list, along with the frame arithmetic
 * other writers share. framesCovered and rangeEndMs both treat a range's end as inside its last
 * frame, so lengths and end times include that frame. kdenliveMarkerList sorts and merges the
 * notes and checks their range; kdenliveMarkers only lays out the list it returns.
 */
#include "notes/NoteExports.h"

#include "notes/JsonText.h"
#include "notes/NoteText.h"
#include "notes/ReviewStore.h"
#include "common/TimeForms.h"

#include <algorithm>
#include <cmath>

namespace ReviewExport {

qint64 framesCovered(const ReviewNote &note, EditRate rate)
{
    if (!note.end)
        return 1;
    // Frames 0 through 2 count as 3; an end frame before the start frame clamps to 0, so it still
    // counts 1.
    return std::max<qint64>(frameAt(*note.end, rate) - frameAt(note.time, rate), 0) + 1;
}

qint64 rangeEndMs(qint64 end, std::optional<EditRate> rate)
{
    // This is the start of the frame after the end's own frame, so that frame is covered: an end
    // falling in frame 2 gives where frame 3 starts.
    return rate ? frameStartMs(frameAt(end, *rate) + 1, *rate) : end;
}

QByteArray audacityLabels(const ReviewNotes &notes, std::optional<EditRate> rate)
{
    QByteArray out;
    for (const ReviewNote &note : notes) {
        const QByteArray time = formatSeconds(note.time).toUtf8();
        // A point note repeats its start as its end, a zero-length label; notes are written in
        // list order, unsorted.
        const QByteArray end = note.end ? formatSeconds(rangeEndMs(*note.end, rate)).toUtf8() : time;
        out.append(time).append('\t').append(end).append('\t').append(foldOntoOneLine(note.text).toUtf8()).append('\n');
    }
    return out;
}

const QList<FrameRate> &kdenliveFrameRates()
{
    static const QList<FrameRate> rates{
        {QStringLiteral("23.976"), 24000.0 / 1001.0}, {QStringLiteral("24"), 24.0},
        {QStringLiteral("25"), 25.0},                 {QStringLiteral("29.97"), 30000.0 / 1001.0},
        {QStringLiteral("30"), 30.0},                 {QStringLiteral("50"), 50.0},
        {QStringLiteral("59.94"), 60000.0 / 1001.0},  {QStringLiteral("60"), 60.0},
    };
    return rates;
}

QList<Marker> kdenliveMarkerList(const ReviewNotes &notes, double rate)
{
    ReviewNotes sorted = notes;
    sortNotes(sorted);
    QList<Marker> markers;
    for (const ReviewNote &note : sorted) {
        // std::round rounds halves away from zero.
        const double frame = std::round(static_cast<double>(note.time) * rate / 1000.0);
        // Checked on the double before the cast, so the limit is compared before any integer
        // conversion.
        if (frame > 2147483647.0)
            throw ReviewError{QStringLiteral("A note is outside the editor’s supported frame range.")};
        const auto pos = static_cast<qint64>(frame);
        // Sorting puts equal frames next to each other, so comparing with the last marker merges
        // every note of one frame, their texts joined by line breaks in sort order.
        if (!markers.isEmpty() && markers.last().pos == pos)
            markers.last().comment += QLatin1Char('\n') + note.text;
        else
            markers.append(Marker{pos, note.text, 0, 0});
    }
    return markers;
}

QByteArray kdenliveMarkers(const ReviewNotes &notes, double rate)
{
    const QList<Marker> markers = kdenliveMarkerList(notes, rate);
    // Pretty layout with " : " separators, which no JSON library here writes, so it is laid out by hand.
    QByteArray out("[\n");
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const Marker &m = markers[i];
        out.append("  {\n");
        out.append("    \"comment\" : ").append(jsonString(m.comment, SolidusEscape::Plain)).append(",\n");
        out.append("    \"duration\" : ").append(QByteArray::number(m.duration)).append(",\n");
        out.append("    \"pos\" : ").append(QByteArray::number(m.pos)).append(",\n");
        out.append("    \"type\" : ").append(QByteArray::number(m.type)).append('\n');
        // The last object gets no trailing comma, which JSON does not allow.
        out.append(i + 1 < markers.size() ? "  },\n" : "  }\n");
    }
    out.append(']');
    return out;
}

} // namespace ReviewExport
