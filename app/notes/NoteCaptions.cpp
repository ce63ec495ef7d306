#include "notes/NoteCaptions.h"

#include "notes/NoteExports.h"
#include "notes/NoteText.h"

#include <QRegularExpression>
#include <algorithm>

namespace ReviewExport {

namespace {
constexpr qint64 longestCaptionMs = 4000;

struct Cue {
    qint64 start = 0;
    qint64 end = 0;
    QStringList lines;
    QString author;
};

QStringList captionLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    QStringList lines;
    for (const QString &line : replaceUnwritableCharacters(text).split(lineBreak))
        if (!line.trimmed().isEmpty())
            lines.append(line);
    // A cue without text would read as the end of the file to some players.
    if (lines.isEmpty())
        lines.append(QString(QChar::Nbsp));
    return lines;
}

// The author as a WebVTT voice: escaped "&", "<" and ">" are valid there but FFmpeg's reader spills the rest of
// the name into the text, so they are left out of the name.
QString voiceName(QString author)
{
    static const QRegularExpression markup(QStringLiteral("[&<>]"));
    return foldOntoOneLine(replaceUnwritableCharacters(author.replace(markup, QStringLiteral(" "))));
}

QList<Cue> cues(const ReviewNotes &notes, EditRate rate)
{
    ReviewNotes sorted = notes;
    sortNotes(sorted);
    const qint64 oneFrame = frameLengthMs(rate);
    QList<Cue> result;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const qint64 start = std::max<qint64>(sorted[i].time, 0);
        const auto later = std::find_if(sorted.cbegin() + i, sorted.cend(),
                                        [&](const ReviewNote &n) { return n.time > sorted[i].time; });
        qint64 end = start + longestCaptionMs;
        if (sorted[i].end)
            end = rangeEndMs(*sorted[i].end, rate); // a range shows for all of it, whatever follows
        else if (later != sorted.cend())
            end = std::min(end, later->time);
        result.append({start, std::max(end, start + oneFrame), captionLines(sorted[i].text), voiceName(sorted[i].author)});
    }
    return result;
}

// With ">" escaped, no text line can hold the "-->" of a timing line either.
QString escapedForVtt(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

QByteArray clock(qint64 ms, char separator)
{
    return QString::asprintf("%02lld:%02lld:%02lld%c%03lld", static_cast<long long>(ms / 3600000),
                                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                                separator, static_cast<long long>(ms % 1000))
        .toLatin1();
}
} // namespace

QByteArray noteCaptionsSrt(const ReviewNotes &notes, EditRate rate)
{
    QByteArray out;
    qsizetype number = 0;
    for (const Cue &cue : cues(notes, rate)) {
        out.append(QByteArray::number(++number)).append("\r\n");
        out.append(clock(cue.start, ',')).append(" --> ").append(clock(cue.end, ',')).append("\r\n");
        for (const QString &line : cue.lines)
            out.append(line.toUtf8()).append("\r\n");
        out.append("\r\n");
    }
    return out;
}

QByteArray noteCaptionsVtt(const ReviewNotes &notes, EditRate rate)
{
    QByteArray out("WEBVTT\n\n");
    for (const Cue &cue : cues(notes, rate)) {
        out.append(clock(cue.start, '.')).append(" --> ").append(clock(cue.end, '.')).append('\n');
        // The author as the cue's voice, which players may show or style; it lasts to the end of the cue.
        QByteArray voice = cue.author.isEmpty() ? QByteArray() : "<v " + cue.author.toUtf8() + '>';
        for (const QString &line : cue.lines) {
            out.append(voice).append(escapedForVtt(line).toUtf8()).append('\n');
            voice.clear();
        }
        out.append('\n');
    }
    return out;
}

} // namespace ReviewExport
