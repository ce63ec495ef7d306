// The editor, spreadsheet and caption exports, each read back by a program that is not ours.
#include "notes/EditorMarkers.h"
#include "notes/NoteCaptions.h"
#include "notes/NoteCsv.h"
#include "notes/NoteExports.h"
#include "common/TimeForms.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// The Unicode replacement character, which the exports put in place of control characters a file
// cannot hold.
const QString fffd(QChar::ReplacementCharacter);

// Every export gets these; `oneLine` is the text as a Resolve marker name.
struct Hostile {
    // The note text exactly as the user typed it.
    QString text;
    // The same text as one marker name: line breaks and runs of blank lines become single spaces,
    // '|' becomes '¦' since the EDL comment line uses '|' between fields, and control characters
    // become fffd.
    QString oneLine;
};
// Quotes, delimiters, line breaks of each kind, markup, pipes, emoji with joiners, right-to-left
// scripts, control characters, blank lines and a caption arrow with a timing.
const QList<Hostile> hostile{
    {QStringLiteral("quote \" and \"\"twice\"\""), QStringLiteral("quote \" and \"\"twice\"\"")},
    {QStringLiteral("comma, separated,values,"), QStringLiteral("comma, separated,values,")},
    {QStringLiteral("line\nbreak\r\nthen CR\rend"), QStringLiteral("line break then CR end")},
    {QStringLiteral("<b>not bold</b> & <script>x</script> &amp;"), QStringLiteral("<b>not bold</b> & <script>x</script> &amp;")},
    {QStringLiteral("pipe | bar ||"), QStringLiteral("pipe ¦ bar ¦¦")},
    {QStringLiteral("emoji 😀 👩‍👩‍👧"), QStringLiteral("emoji 😀 👩‍👩‍👧")},
    {QStringLiteral("RTL שלום عليكم"), QStringLiteral("RTL שלום عليكم")},
    {QStringLiteral("ctl ") + QChar(1) + QChar(0) + QChar(0x7F) + QStringLiteral(" end"),
     QStringLiteral("ctl ") + fffd + fffd + fffd + QStringLiteral(" end")},
    {QStringLiteral("\n\nblank\n\n\nlines\n"), QStringLiteral("blank lines")},
    {QStringLiteral("arrow --> 00:00:01,000 --> x"), QStringLiteral("arrow --> 00:00:01,000 --> x")},
};

// Note i at i s + 20 ms, given in reverse order so every writer has to sort: at 25 fps that is frame 25 i + 1
// (0.5 frame rounds up).
ReviewNotes hostileNotes()
{
    ReviewNotes notes;
    // Walking the indices downwards stores the notes latest first.
    for (qsizetype i = hostile.size() - 1; i >= 0; --i)
        notes.append({QUuid::createUuid(), i * 1000 + 20, hostile[i].text});
    return notes;
}

// What a reader should find for a text: the unwritable characters replaced, nothing else changed.
QString readable(QString text)
{
    // Only the three control characters used in the hostile texts are mapped; all other text is
    // left as typed.
    text.replace(QChar(1), fffd).replace(QChar(0), fffd).replace(QChar(0x7F), fffd);
    return text;
}

// Rates as numerator over denominator; 24000/1001 is the rate shown as 23.976 and 30000/1001 the
// one shown as 29.97.
const EditRate fps23976{24000, 1001}, fps24{24, 1}, fps25{25, 1}, fps2997{30000, 1001}, fps30{30, 1};

// Each test gets its own temporary directory, removed with the fixture, for the files the outside
// programs read.
class Exported : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString save(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // A failed write is recorded as a test failure, but the path is still returned so the test
        // continues to its own checks.
        EXPECT_TRUE(testsupport::writeAll(path, bytes));
        return path;
    }
    static testsupport::ProcessResult run(const QString &program, const QStringList &arguments)
    {
        const auto result = testsupport::runProgram(program, arguments);
        // A non-zero exit fails the test and prints the program's error output; the result is
        // returned either way for further checks.
        EXPECT_EQ(result.exitCode, 0) << program.toStdString() << ": " << result.err.toStdString();
        return result;
    }
};

} // namespace

TEST(EditRates, FromTheFrameRateChoicesAndTimecodes)
{
    // Both the exact fraction and the rounded 23.976 map to 24000/1001, 12.5 becomes 25/2, and
    // zero or negative values fall back to 24/1.
    const std::pair<double, EditRate> rates[] = {
        {24000.0 / 1001.0, fps23976}, {23.976, fps23976}, {24, fps24},         {25, fps25},
        {30000.0 / 1001.0, fps2997},  {30, fps30},        {60000.0 / 1001, {60000, 1001}},
        {12.5, {25, 2}},              {0, fps24},         {-1, fps24}};
    for (const auto &[value, rate] : rates) {
        EXPECT_EQ(editRateOf(value).numerator, rate.numerator) << value;
        EXPECT_EQ(editRateOf(value).denominator, rate.denominator) << value;
    }
    // Non-drop timecode counts 30 labels a second at 29.97, so one hour of labels is 3600 × 30 =
    // 108000 frames.
    EXPECT_EQ(framesOfTimecode({1, 0, 0, 0}, fps2997), 108000); // non-drop: 30 a second
    // At 23.976 labels run 0 to 23 each second: 1 s and 23 frames is 24 + 23 = 47.
    EXPECT_EQ(framesOfTimecode({0, 0, 1, 23}, fps23976), 47);
    // Frame label 24 does not exist at 24 labels a second, and minute 60 does not exist, so both
    // give -1.
    EXPECT_EQ(framesOfTimecode({0, 0, 0, 24}, fps23976), -1);
    EXPECT_EQ(framesOfTimecode({0, 60, 0, 0}, fps25), -1);
    // Hours are not capped at two digits: 123:04:05:06 survives the round trip.
    EXPECT_EQ(formatTimecode(framesOfTimecode({123, 4, 5, 6}, fps25), fps25), QStringLiteral("123:04:05:06"));
    // One frame at 24000/1001 lasts about 41.7 ms and rounds to 42; at 25 fps it is exactly 40.
    EXPECT_EQ(frameLengthMs(fps23976), 42);
    EXPECT_EQ(frameLengthMs(fps25), 40);
    // Past the 64-bit product of time and rate.
    EXPECT_EQ(frameAt(std::numeric_limits<qint64>::max(), {60000, 1001}), 552849472738548000);
}

// A range through frame 525 at 25 fps (26 frames, 1.04 s), done, by an author whose name needs quoting.
const ReviewNote rangeNote{QUuid::createUuid(), 20000, "range", 21000, true, "Ø, \"Anna\" <a&b>"};

TEST_F(Exported, CsvReadsBackThroughPythonsCsvModule)
{
    // The hostile notes arrive latest first with the range note after them, so the writer has to
    // sort all rows by time.
    const QByteArray csv = ReviewExport::notesCsv(hostileNotes() << rangeNote, fps25);
    // A UTF-8 byte order mark for spreadsheets, then the header row, with CRLF line ends.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBFTime,Seconds,Timecode,Note,End,End Timecode,Duration,Status,Author\r\n"));
    // The author of the range note contains quotes and a comma, so the last field of the file is
    // quoted.
    ASSERT_TRUE(csv.endsWith("\"\r\n"));
    const QString path = save(QStringLiteral("notes.csv"), csv);
    // utf-8-sig drops the byte order mark, newline='' lets the reader keep line breaks inside
    // quoted fields, and strict=True makes malformed quoting an error.
    const auto result = run(QStringLiteral("python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import csv, json, sys\n"
                                            "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                            "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                             path});
    const QJsonArray rows = QJsonDocument::fromJson(result.out).array();
    // The header row, one row per hostile note, and the range note last.
    ASSERT_EQ(rows.size(), hostile.size() + 2) << result.out.toStdString();
    EXPECT_EQ(rows[0].toArray(),
              QJsonArray({"Time", "Seconds", "Timecode", "Note", "End", "End Timecode", "Duration", "Status", "Author"}));
    for (qsizetype i = 0; i < hostile.size(); ++i) {
        const qint64 t = i * 1000 + 20;
        // A point note leaves End, End Timecode, Duration and Author empty and is "open"; its
        // timecode is second i, frame 01.
        const QJsonArray expected{formatNoteTime(t), formatSeconds(t),
                                  QStringLiteral("00:00:%1:01").arg(i, 2, 10, QLatin1Char('0')),
                                  readable(hostile[i].text), "", "", "", "open", ""};
        EXPECT_EQ(rows[i + 1].toArray(), expected) << i;
    }
    // The range from 20,000 ms to 21,000 ms covers frames 500 to 525 at 25 fps; counting the end
    // frame gives 26 × 40 ms = 1.040 s.
    EXPECT_EQ(rows.last().toArray(), QJsonArray({"0:20.000", "20.000", "00:00:20:00", "range", "0:21.000",
                                                 "00:00:21:00", "1.040", "done", rangeNote.author}));
}

TEST_F(Exported, EdlFollowsTheCmx3600ColumnsAndTimecodeAtEveryRate)
{
    struct Case {
        EditRate rate;
        qint64 ms;
        const char *in;
        const char *out;
    };
    // Non-drop-frame: at 29.97 and 23.976 an hour of media is 3.6 s short of an hour of timecode.
    const Case cases[] = {
        {fps23976, 0, "01:00:00:00", "01:00:00:01"},     {fps23976, 10000, "01:00:10:00", "01:00:10:01"},
        {fps23976, 3600000, "01:59:56:10", "01:59:56:11"}, {fps24, 1500, "01:00:01:12", "01:00:01:13"},
        {fps24, 958, "01:00:00:23", "01:00:01:00"},       {fps24, 3600000, "02:00:00:00", "02:00:00:01"},
        {fps25, 20, "01:00:00:01", "01:00:00:02"},        {fps25, 61005, "01:01:01:00", "01:01:01:01"},
        {fps2997, 967, "01:00:00:29", "01:00:01:00"},     {fps2997, 3600000, "01:59:56:12", "01:59:56:13"},
        {fps30, 59999, "01:01:00:00", "01:01:00:01"},     {fps30, 3600000, "02:00:00:00", "02:00:00:01"},
    };
    // A CMX 3600 event line: three-digit event number, two spaces, 8-character reel, 5-character
    // track, 8-character transition, then source in and out and record in and out.
    static const QRegularExpression event(QStringLiteral(
        "^(\\d{3})  (.{8}) (.{5}) (.{8}) (\\d\\d:\\d\\d:\\d\\d:\\d\\d) (\\S+) (\\S+) (\\S+)$"));
    for (const Case &c : cases) {
        const QString edl = QString::fromUtf8(ReviewExport::resolveMarkersEdl({{QUuid(), c.ms, "n"}}, c.rate, "reel"));
        const QStringList lines = edl.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 7) << edl.toStdString();
        EXPECT_EQ(lines.mid(0, 3), QStringList({"TITLE: reel", "FCM: NON-DROP FRAME", ""}));
        const auto m = event.match(lines[3]);
        ASSERT_TRUE(m.hasMatch()) << lines[3].toStdString();
        // Reel "001", video track, a cut, and the same in and out on both source and record sides,
        // each one frame long.
        EXPECT_EQ(m.capturedTexts().mid(1), QStringList({"001", "001     ", "V    ", "C       ", c.in, c.out, c.in, c.out}))
            << c.ms << " at " << c.rate.numerator;
        // The comment line under the event carries the marker colour, its name and its length in
        // frames.
        EXPECT_EQ(lines[4], QStringLiteral(" |C:ResolveColorBlue |M:n |D:1"));
        // A blank line follows the event, and the final CRLF leaves an empty last piece after the
        // split.
        EXPECT_EQ(lines.mid(5), QStringList({"", ""}));
    }
}

TEST(EdlMarkers, StartsOneFrameAndHostileNames)
{
    // Splits one 25 fps EDL with title t at the given timeline start into its CRLF lines.
    const auto edlLines = [](const ReviewNotes &notes, Timecode start) {
        return QString::fromUtf8(ReviewExport::resolveMarkersEdl(notes, fps25, "t", start)).split("\r\n");
    };
    // 40 ms is frame 1 at 25 fps, so from a zero start the marker runs 00:00:00:01 to 00:00:00:02.
    EXPECT_TRUE(edlLines({{QUuid(), 40, "a"}}, {0, 0, 0, 0})[3].endsWith("00:00:00:01 00:00:00:02"));
    EXPECT_TRUE(edlLines({{QUuid(), 40, "a"}}, {10, 0, 0, 0})[3].endsWith("10:00:00:01 10:00:00:02"));
    // Notes on one frame make one marker: Resolve keeps one per frame.
    const QStringList shared = edlLines({{QUuid(), 50, "b"}, {QUuid(), 40, "a|x"}, {QUuid(), 90, "c"}}, {});
    // 40 ms and 50 ms (1.25 frames) both fall on frame 1 and merge in time order with " / " and
    // the pipe replaced; 90 ms is 2.25 frames and gets its own marker.
    EXPECT_EQ(shared.filter("|M:"), QStringList({" |C:ResolveColorBlue |M:a¦x / b |D:1",
                                                 " |C:ResolveColorBlue |M:c |D:1"}));
    // Frame 25 at 25 fps, hour 24 and negative seconds are not valid start timecodes.
    for (const Timecode bad : {Timecode{0, 0, 0, 25}, Timecode{24, 0, 0, 0}, Timecode{0, 0, -1, 0}})
        EXPECT_THROW(edlLines({{QUuid(), 0, "a"}}, bad), ReviewError);
    // From 01:00:00:00, a note at 22:59:59:24 would end at 24:00:00:00.
    EXPECT_THROW(edlLines({{QUuid(), 23 * 3600000 - 40, "a"}}, ReviewExport::defaultTimelineStart), ReviewError);
    // One frame earlier, the out point is 23:59:59:24, still inside the day.
    EXPECT_NO_THROW(edlLines({{QUuid(), 23 * 3600000 - 80, "a"}}, ReviewExport::defaultTimelineStart));

    ReviewNotes notes = hostileNotes();
    // Each name lies on its own frame one second apart, so none merge and they come out in hostile
    // order.
    const QStringList names = edlLines(notes, {}).filter(QStringLiteral("|M:"));
    ASSERT_EQ(names.size(), hostile.size());
    for (qsizetype i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(names[i], " |C:ResolveColorBlue |M:" + hostile[i].oneLine + " |D:1") << i;

    // Past 999 events the three-digit number starts again.
    notes.clear();
    // 1001 notes one frame (40 ms) apart, so every note is its own event.
    for (int i = 0; i < 1001; ++i)
        notes.append({QUuid(), i * 40, "n"});
    const QStringList events = edlLines(notes, {}).filter(QRegularExpression("^\\d{3}  "));
    ASSERT_EQ(events.size(), 1001);
    // Events 999, 1000 and 1001 are numbered 999, 001 and 002: the count skips 000 when it starts
    // again.
    EXPECT_TRUE(events[998].startsWith("999  ") && events[999].startsWith("001  ") && events[1000].startsWith("002  "));
}

TEST_F(Exported, FcpxmlIsWellFormedAndHoldsEveryMarkerAtItsRationalTime)
{
    struct Case {
        EditRate rate;
        qint64 ms;
        const char *start;
        const char *frame;
        const char *clip; // through the frame after the last note (9.02 s, or 10 s at 23.976), past the media's 8 s
    };
    // At 23.976, 10,000 ms is 239.76 frames, rounded to 240, and 240 × 1001/24000 s is
    // 240240/24000s; at 25 fps, 1,500 ms is 37.5 frames, rounded up to 38.
    const Case cases[] = {{fps23976, 10000, "240240/24000s", "1001/24000s", "241241/24000s"},
                          {fps24, 1500, "36/24s", "1/24s", "217/24s"},
                          {fps25, 1500, "38/25s", "1/25s", "227/25s"},
                          {fps2997, 1000, "30030/30000s", "1001/30000s", "271271/30000s"},
                          {fps30, 0, "0s", "1/30s", "272/30s"}};
    for (const Case &c : cases) {
        ReviewNotes notes = hostileNotes();
        notes.append({QUuid(), c.ms, "timed"});
        // A media path with characters that need escaping in both XML and a file URL, and an 8,000
        // ms duration shorter than the notes.
        const ReviewExport::FcpxmlMedia media{"/media/a & <b> \"q\" é.mov", 8000, 1280, 720, true, true};
        const QString path = save(QStringLiteral("markers.fcpxml"), ReviewExport::finalCutMarkers(notes, c.rate, media));
        // xmllint --noout prints nothing for a well-formed file and exits non-zero for malformed
        // XML, which run() then records as a failure.
        run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});

        QXmlStreamReader xml(testsupport::readAll(path));
        QStringList values;
        QString timedStart, frameDuration, assetDuration, src;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"marker") {
                values.append(a.value("value").toString());
                if (a.value("value") == u"timed")
                    timedStart = a.value("start").toString();
                // Every point marker is exactly one frame long at the case's rate.
                EXPECT_EQ(a.value("duration"), QLatin1String(c.frame));
            } else if (xml.name() == u"format") {
                frameDuration = a.value("frameDuration").toString();
            } else if (xml.name() == u"asset") {
                assetDuration = a.value("duration").toString();
            } else if (xml.name() == u"media-rep") {
                src = a.value("src").toString();
            }
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(timedStart, QLatin1String(c.start));
        EXPECT_EQ(frameDuration, QLatin1String(c.frame));
        // Spaces, angle brackets, the quote and the non-ASCII letter are percent-encoded in the
        // URL, while the ampersand stays as it is once the XML escaping is read back.
        EXPECT_EQ(src, QStringLiteral("file:///media/a%20&%20%3Cb%3E%20%22q%22%20%C3%A9.mov"));
        ASSERT_EQ(values.size(), hostile.size() + 1);
        // With the timed note taken out, the remaining values line up by index with the hostile
        // texts in time order.
        values.removeOne(QStringLiteral("timed"));
        for (qsizetype i = 0; i < hostile.size(); ++i)
            EXPECT_EQ(values[i], readable(hostile[i].text)) << i;
        EXPECT_EQ(assetDuration, QLatin1String(c.clip));
    }
}

// A file with its own start timecode: every export names the note's frame by it, as each format's reader expects.
TEST_F(Exported, TheFilesOwnTimecodeIsWhereEveryExportCounts)
{
    struct Case {
        EditRate rate;
        SourceTimecode source;
        qint64 ms;
        const char *label;    // the note's frame in the file's timecode: CSV and the EDL's source columns
        const char *next;     // the frame after it
        const char *fcm;
        const char *record;   // the EDL's record in, from the 01:00:00:00 timeline
        const char *assetStart; // FCPXML: the asset and clip start at the file's first frame
        const char *marker;     // and the marker lies in the clip's source time
        const char *tcFormat;
    };
    // In the first case, 930762 frames at 25 fps is 37230 s and 12 frames, which is 10:20:30:12;
    // adding the note's 26 frames gives 930788, or 10:20:31:13.
    const Case cases[] = {
        // 10:20:30:12 at 25 fps; 1,020 ms is 25.5 frames, which round to 26.
        {fps25, {930762, false}, 1020, "10:20:31:13", "10:20:31:14", "FCM: NON-DROP FRAME", "01:00:01:01",
         "930762/25s", "930788/25s", "NDF"},
        // 00:00:59;28 drop-frame: two frames on, the labels ;00 and ;01 of minute 1 are skipped.
        {fps2997, {1798, true}, 67, "00:01:00;02", "00:01:00;03", "FCM: DROP FRAME", "01:00:00;02",
         "1799798/30000s", "1801800/30000s", "DF"},
    };
    for (const Case &c : cases) {
        const ReviewNotes notes{{QUuid(), c.ms, "n"}};
        const QString csv = save("tc.csv", ReviewExport::notesCsv(notes, c.rate, c.source));
        // Prints the Timecode column, the third field, of the first data row.
        const auto rows = run("python3", {"-c", "import csv,sys; print(list(csv.reader(open(sys.argv[1], "
                                                "encoding='utf-8-sig', newline='')))[1][2])",
                                          csv});
        EXPECT_EQ(rows.out.trimmed(), c.label);

        const QStringList edl = QString::fromUtf8(ReviewExport::resolveMarkersEdl(notes, c.rate, "t",
                                                                                  ReviewExport::defaultTimelineStart,
                                                                                  c.source))
                                    .split("\r\n");
        ASSERT_GT(edl.size(), 3);
        EXPECT_EQ(edl[1], c.fcm);
        // After splitting on runs of spaces, fields 4 to 6 are source in, source out and record
        // in.
        EXPECT_EQ(edl[3].split(' ', Qt::SkipEmptyParts).mid(4, 3), QStringList({c.label, c.next, c.record}));

        const ReviewExport::FcpxmlMedia media{"/m.mov", 8000, 0, 0, true, true};
        QXmlStreamReader xml(ReviewExport::finalCutMarkers(notes, c.rate, media, c.source));
        QStringList starts, formats;
        QString marker;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"asset" || xml.name() == u"asset-clip")
                starts.append(a.value("start").toString());
            if (a.hasAttribute("tcFormat"))
                formats.append(a.value("tcFormat").toString());
            if (xml.name() == u"marker")
                marker = a.value("start").toString();
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // The asset and the asset-clip both start at the file's own first frame rather than at
        // zero.
        EXPECT_EQ(starts, QStringList({c.assetStart, c.assetStart}));
        EXPECT_EQ(marker, c.marker);
        // Both elements that carry tcFormat name the same timecode kind.
        EXPECT_EQ(formats, QStringList({c.tcFormat, c.tcFormat}));
    }
}

// A range, done and with an author, beside a point note: what each format can carry of it, read back.
TEST_F(Exported, RangesStatusAndAuthorsInEveryEditorFormat)
{
    // The range and the point both start at 20 s on frame 500; the note at 19 s falls on frame
    // 475.
    const ReviewNotes notes{rangeNote, {QUuid::createUuid(), 20000, "point"}, {QUuid::createUuid(), 19000, "before"}};
    // Resolve keeps one marker per frame, as long as its longest note and green only when all of it is done.
    const QStringList edl = QString::fromUtf8(ReviewExport::resolveMarkersEdl(notes, fps25, "t")).split("\r\n");
    // The merged marker lasts 26 frames, as the range does, and stays blue because the point note
    // is not done.
    EXPECT_EQ(edl.filter("|M:"), QStringList({" |C:ResolveColorBlue |M:before |D:1",
                                              " |C:ResolveColorBlue |M:range / point |D:26"}));
    // With the done range on its own, the marker turns green.
    EXPECT_EQ(QString::fromUtf8(ReviewExport::resolveMarkersEdl({rangeNote}, fps25, "t")).split("\r\n")[4],
              " |C:ResolveColorGreen |M:range |D:26");
    // A range ending at 23:59:59:24 on the timeline reaches midnight.
    EXPECT_THROW(ReviewExport::resolveMarkersEdl({{QUuid(), 0, "r", 23 * 3600000 - 40}}, fps25, "t"), ReviewError);

    const QString path = save("r.fcpxml", ReviewExport::finalCutMarkers(notes, fps25, {"/m.mov", 0, 0, 0, true, true}));
    run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    QXmlStreamReader xml(testsupport::readAll(path));
    QStringList markers;
    QString clip;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QStringList attributes;
        for (const auto &a : xml.attributes())
            attributes.append(a.name().toString() + "=" + a.value().toString());
        if (xml.name() == u"marker")
            markers.append(attributes.join(' '));
        else if (xml.name() == u"asset-clip")
            clip = xml.attributes().value("duration").toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Unlike the EDL, the range and the point on frame 500 stay two markers; only the done range
    // carries completed=1, with its author as the marker's note.
    EXPECT_EQ(markers, QStringList({"start=475/25s duration=1/25s value=before",
                                    "start=500/25s duration=26/25s value=range completed=1 note=" + rangeNote.author,
                                    "start=500/25s duration=1/25s value=point"}));
    EXPECT_EQ(clip, "526/25s") << "the clip runs through the range's last frame";

    // Without a rate (sound) a label ends where the range was marked; with one, where its last frame ends.
    EXPECT_EQ(ReviewExport::audacityLabels({rangeNote}), "20.000\t21.000\trange\n");
    // With 25 fps, the end frame 525 starts at 21.000 s and lasts 40 ms, ending at 21.040.
    EXPECT_EQ(ReviewExport::audacityLabels({rangeNote}, fps25), "20.000\t21.040\trange\n");
    const auto kdenlive = ReviewExport::kdenliveMarkerList({rangeNote}, 25);
    ASSERT_EQ(kdenlive.size(), 1);
    // The Kdenlive marker sits at frame 500 with duration 0, so the range's length is not carried
    // there.
    EXPECT_EQ(std::pair(kdenlive[0].pos, kdenlive[0].duration), std::pair(qint64(500), qint64(0)));
}

namespace {
// One caption cue as ffprobe reports it, in seconds.
struct Cue {
    double start;
    double duration;
    friend bool operator==(const Cue &a, const Cue &b)
    {
        // The times come back as decimal text, so equality allows a tolerance of a millionth of a
        // second.
        return std::abs(a.start - b.start) < 1e-6 && std::abs(a.duration - b.duration) < 1e-6;
    }
};
// gtest calls this to print a Cue when an expectation fails.
void PrintTo(const Cue &c, std::ostream *os)
{
    *os << c.start << "+" << c.duration;
}

// ffprobe -show_packets reports each subtitle cue as one packet with start and duration as decimal
// strings; a failed run is recorded and gives an empty list.
std::vector<Cue> probeCues(const QString &path)
{
    const auto r = testsupport::runProgram(QStringLiteral("ffprobe"),
                                           {"-v", "error", "-show_packets", "-of", "json", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::vector<Cue> cues;
    for (const auto &p : QJsonDocument::fromJson(r.out).object()["packets"].toArray())
        cues.push_back({p.toObject()["pts_time"].toString().toDouble(), p.toObject()["duration_time"].toString().toDouble()});
    return cues;
}
} // namespace

TEST_F(Exported, CaptionsReadBackThroughFfmpegWithTheirSpans)
{
    // Until the next later note, at most 4 s, at least one frame (42 ms at 23.976); equal times show together.
    const ReviewNotes notes{{QUuid(), 12500, "f"}, {QUuid(), 1000, "b"}, {QUuid(), 0, "a"},
                            {QUuid(), 1000, "c"},  {QUuid(), 1010, "d"}, {QUuid(), 10000, "e"}};
    // a at 0 lasts until b at 1 s; b and c share 1 s and the next later note d is only 10 ms on,
    // raised to one 42 ms frame; d is capped at 4 s, e runs 2.5 s up to f, and f as the last gets
    // 4 s.
    const std::vector<Cue> expected{{0, 1}, {1, 0.042}, {1, 0.042}, {1.01, 4}, {10, 2.5}, {12.5, 4}};
    EXPECT_EQ(probeCues(save("n.srt", ReviewExport::noteCaptionsSrt(notes, fps23976))), expected);
    EXPECT_EQ(probeCues(save("n.vtt", ReviewExport::noteCaptionsVtt(notes, fps23976))), expected);
}

// A range shows until its last frame ends, over the note after it; WebVTT names the author as the cue's voice.
TEST_F(Exported, RangeCaptionsLastThroughTheirLastFrame)
{
    const ReviewNotes notes{rangeNote, {QUuid(), 20500, "inside"}, {QUuid(), 19000, "before"}};
    // "before" lasts 1 s up to the range; the range lasts 1.04 s to the end of frame 525 although
    // "inside" starts at 20.5 s; "inside" is last and gets 4 s.
    const std::vector<Cue> expected{{19, 1}, {20, 1.04}, {20.5, 4}};
    EXPECT_EQ(probeCues(save("r.srt", ReviewExport::noteCaptionsSrt(notes, fps25))), expected);
    const QString vtt = save("r.vtt", ReviewExport::noteCaptionsVtt(notes, fps25));
    EXPECT_EQ(probeCues(vtt), expected);
    // In the voice tag the author's angle brackets and ampersand are not written, so they cannot
    // end the tag early.
    EXPECT_TRUE(testsupport::readAll(vtt).contains("\n<v \xC3\x98, \"Anna\" a b>range\n"));
    const auto again = run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", vtt, "-f", "webvtt", "-"});
    // Re-encoding through FFmpeg drops the voice tag as markup and leaves the plain text.
    EXPECT_TRUE(again.out.contains("\nrange\n")) << "the voice is read as markup: " << again.out.toStdString();
}

TEST_F(Exported, HostileCaptionsKeepTheirCuesAndWebVttText)
{
    std::vector<Cue> expected;
    for (qsizetype i = 0; i < hostile.size(); ++i)
        expected.push_back({i + 0.02, i + 1 < hostile.size() ? 1.0 : 4.0});
    const QString srt = save("h.srt", ReviewExport::noteCaptionsSrt(hostileNotes(), fps25));
    const QString vtt = save("h.vtt", ReviewExport::noteCaptionsVtt(hostileNotes(), fps25));
    EXPECT_EQ(probeCues(srt), expected);
    EXPECT_EQ(probeCues(vtt), expected);

    // FFmpeg decodes the cues and writes them again unescaped: the texts come back as written, blank lines out.
    const auto again = run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", vtt, "-f", "webvtt", "-"});
    // Blocks are separated by blank lines; the first block is the WEBVTT header, hence one more
    // than the notes.
    const QStringList blocks = QString::fromUtf8(again.out).trimmed().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(blocks.size(), hostile.size() + 1) << again.out.toStdString();
    for (qsizetype i = 0; i < hostile.size(); ++i) {
        // The expected lines split on any of the three line-break forms with empty lines dropped;
        // section skips the block's timing line.
        QStringList lines = readable(hostile[i].text).split(QRegularExpression("\r\n|\n|\r"));
        lines.removeAll(QString());
        EXPECT_EQ(blocks[i + 1].section('\n', 1), lines.join('\n')) << i;
    }
}
