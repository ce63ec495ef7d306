/*
 * Checks the pure note formats by exact bytes. It covers the time strings, the JSON codec for a
 * note list in both directions, the tab-separated label export, the frame-numbered marker export,
 * base names, the by-id edit helpers, and the frame-rate and timecode questions asked before an
 * export. Each test builds a ReviewNotes list from fixed ids and times, runs one function and
 * compares the result with a literal, so a changed byte in any format shows up here. The codec
 * tests pair each writer case with a decode or a round trip. The invalid list pins every input the
 * reader must refuse with ReviewError.
 */
#include "common/BaseName.h"
#include "common/TimeForms.h"
#include "notes/NoteChanges.h"
#include "notes/NoteExportFormats.h"
#include "notes/NoteExports.h"
#include "notes/NotesCodec.h"
#include "support/TestSupport.h"

#include <cmath>
#include <limits>

namespace {
// Two fixed ids whose upper-case text appears verbatim in the expected JSON; the second is also
// what its lower-case spelling decodes to further down.
const QUuid idA = QUuid::fromString(QStringLiteral("0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3"));
const QUuid idB = QUuid::fromString(QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"));
} // namespace

TEST(TimeForms, NoteTimeAndSeconds)
{
    // Minutes are not wrapped into hours: 3723004 ms is 62 min 3.004 s, so "62:03.004". A negative
    // time prints as zero. The last row is the store's upper time limit: 21474836470 ms is 357913
    // minutes (21474780 s) plus 56.470 s.
    const std::pair<qint64, const char *> noteTimes[] = {
        {0, "0:00.000"}, {1500, "0:01.500"}, {61005, "1:01.005"}, {3723004, "62:03.004"}, {-1, "0:00.000"},
        {59999, "0:59.999"}, {21474836470, "357913:56.470"}};
    for (const auto &[t, text] : noteTimes)
        EXPECT_EQ(formatNoteTime(t), QString::fromLatin1(text)) << t;
    // Plain seconds with three decimals, used by the label export; 7 ms keeps its leading zeros as
    // "0.007", and negatives clamp to zero as above.
    const std::pair<qint64, const char *> seconds[] = {
        {0, "0.000"}, {1500, "1.500"}, {59999, "59.999"}, {3723004, "3723.004"}, {-250, "0.000"}, {61005, "61.005"},
        {7, "0.007"}};
    for (const auto &[t, text] : seconds)
        EXPECT_EQ(formatSeconds(t), QString::fromLatin1(text)) << t;
}

TEST(NotesCodec, WritesCompactBytesWithEscapedSolidus)
{
    // One text holds each character the writer escapes (solidus, quote, backslash, tab, newline)
    // beside UTF-8 that it writes raw; the empty text must still produce a "text" key.
    const ReviewNotes notes{{idA, 1500, QStringLiteral("a/b \"q\" \\ tab\there\nnext é 😀")}, {idB, 0, QString()}};
    // Compact output with keys in id, time, text order, the id in upper case and the solidus
    // written as \/.
    const QByteArray expected =
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1500,"
        "\"text\":\"a\\/b \\\"q\\\" \\\\ tab\\there\\nnext \xC3\xA9 \xF0\x9F\x98\x80\"},"
        "{\"id\":\"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE\",\"time\":0,\"text\":\"\"}]";
    EXPECT_EQ(encodeNotes(notes), expected);
    // An empty list is the two bytes "[]", not an empty file.
    EXPECT_EQ(encodeNotes({}), QByteArray("[]"));
    // Other control characters use \u escapes.
    EXPECT_EQ(encodeNotes({{idA, 1, QString(QChar(0x01)) + QChar(0x1F)}}),
              QByteArray("[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1,\"text\":\"\\u0001\\u001f\"}]"));
    // A range, a tick and an author follow the three older keys, only when the note has them.
    const ReviewNote full{idA, 1, "x", 2500, true, "Ana / Q"};
    // The three added keys come after text in the order end, done, author; the author's solidus is
    // escaped just like the text's.
    const QByteArray fullBytes = "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1,\"text\":\"x\","
                                 "\"end\":2500,\"done\":true,\"author\":\"Ana \\/ Q\"}]";
    EXPECT_EQ(encodeNotes({full}), fullBytes);
    // Decoding the same bytes gives back every field, the three added ones included.
    EXPECT_EQ(decodeNotes(fullBytes), ReviewNotes{full});
}

TEST(NotesCodec, HostileTextRoundTrips)
{
    // Ten thousand characters, so the round trip also covers one long string value.
    QString longLine(10000, QChar(u'x'));
    // A NUL, DEL, a multi-code-point emoji sequence, right-to-left scripts, the short control
    // escapes and a script-closing tag. Only equality after encode then decode is checked, so the
    // writer may escape these however it likes.
    const QStringList texts{QStringLiteral("quote \" backslash \\ slash / </script>"),
                            QString(QChar(0)) + QStringLiteral("nul and \x7f del"),
                            QStringLiteral("emoji 👩‍👩‍👧 and RTL שלום عليكم"),
                            QStringLiteral("\r\n\t\b\f line breaks"), longLine};
    ReviewNotes notes;
    // Times 0 to 4, one per text, keep the notes distinct and in their given order.
    qint64 t = 0;
    for (const QString &text : texts)
        notes.append({QUuid::createUuid(), t++, text});
    EXPECT_EQ(decodeNotes(encodeNotes(notes)), notes);
}

TEST(NotesCodec, ReadsStrictlyButIgnoresUnknownKeys)
{
    // Keys in any order, spaces around elements, a lower-case id and an unknown key holding nested
    // values are all accepted; that id compares equal to idB.
    const ReviewNotes decoded = decodeNotes(
        "[ {\"text\":\"b\",\"extra\":{\"deep\":[1,2]},\"time\":20,\"id\":\"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee\"},"
        "{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":-5,\"text\":\"a\"} ]");
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_EQ(decoded[0], (ReviewNote{idB, 20, QStringLiteral("b")}));
    EXPECT_EQ(decoded[1].time, -5); // the range is the store's rule, not the codec's
    EXPECT_TRUE(decodeNotes("[]").isEmpty());
    // The 64-bit limits themselves are read exactly (the store's range check rejects them later).
    const ReviewNotes limits = decodeNotes(
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":9223372036854775807,\"text\":\"\"},"
        "{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":-9223372036854775808,\"text\":\"\"},"
        "{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":9007199254740993,\"text\":\"\"}]");
    ASSERT_EQ(limits.size(), 3);
    EXPECT_EQ(limits[0].time, std::numeric_limits<qint64>::max());
    EXPECT_EQ(limits[1].time, std::numeric_limits<qint64>::min());
    EXPECT_EQ(limits[2].time, 9007199254740993); // 2^53 + 1, not representable as a double

    // One character past maxAuthorLength, built at run time; it lives in a QByteArray and only its
    // data pointer goes in the list below.
    const QByteArray longAuthor = "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":5,\"text\":\"x\",\"author\":\""
                                  + QByteArray(maxAuthorLength + 1, 'a') + "\"}]";
    // Each entry must throw ReviewError. The entries are: no input, an object instead of an array,
    // a non-object element, each of the three required keys missing, ids without hyphens, in
    // braces, with a non-hex digit or as a number, times of the wrong type or not whole, a text
    // that is not a string, an unclosed array and bytes after the array.
    const char *invalid[] = {
        "",
        "{}",
        "[1]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"text\":\"x\"}]",
        "[{\"time\":1,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A1D3E4A5B9C6D7E8F90A1B2C3\",\"time\":1,\"text\":\"x\"}]",
        "[{\"id\":\"{0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3}\",\"time\":1,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2CG\",\"time\":1,\"text\":\"x\"}]",
        "[{\"id\":7,\"time\":1,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":\"1\",\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1.5,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1e300,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":null,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1,\"text\":3}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1,\"text\":\"x\"}",
        "[] trailing",
        // Integers only, as written: no fractions or exponents even when whole, nothing beyond 64 bits.
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1.0,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1e3,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":9223372036854775808,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":-9223372036854775809,\"text\":\"x\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":18446744073709551616,\"text\":\"x\"}]",
        // The added keys: an end before the start, wrong types, an author past its length.
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":5,\"text\":\"x\",\"end\":4}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":5,\"text\":\"x\",\"end\":\"9\"}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":5,\"text\":\"x\",\"done\":1}]",
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":5,\"text\":\"x\",\"author\":null}]",
        longAuthor.constData(),
        // Text that is not UTF-8.
        "[{\"id\":\"0F8C2B7A-1D3E-4A5B-9C6D-7E8F90A1B2C3\",\"time\":1,\"text\":\"\xff\xfe\"}]",
    };
    // The input is streamed into the failure message, so a failure names the bytes that decoded
    // when they should not have.
    for (const char *bytes : invalid)
        EXPECT_THROW(decodeNotes(QByteArray(bytes)), ReviewError) << bytes;
}

TEST(AudacityLabels, OneLinePerNoteWithFoldedWhiteSpace)
{
    // Tabs, newlines and runs of spaces fold to one space and the ends are trimmed, so a note of
    // only white space becomes an empty label. The last text uses the no-break space and the
    // Unicode line, paragraph and next-line separators, which fold the same way.
    const ReviewNotes notes{{idA, 1500, QStringLiteral("  first\tnote\n\nwith  breaks ")},
                            {idB, 3723004, QStringLiteral("é 😀 / \"q\"")},
                            {idA, 3723004, QStringLiteral(" \t\r\n")},
                            {idB, 0, QStringLiteral("nbsp\u00A0line\u2028para\u2029nel\u0085end")}};
    // Each line is start, tab, end, tab, text, newline, and with no end set the end repeats the
    // start. Quotes and solidus pass through unescaped, and lines keep the list's order rather
    // than sorting by time.
    const QByteArray expected = "1.500\t1.500\tfirst note with breaks\n"
                                "3723.004\t3723.004\t\xC3\xA9 \xF0\x9F\x98\x80 / \"q\"\n"
                                "3723.004\t3723.004\t\n"
                                "0.000\t0.000\tnbsp line para nel end\n";
    EXPECT_EQ(ReviewExport::audacityLabels(notes), expected);
    // No notes give no bytes, not a lone newline.
    EXPECT_TRUE(ReviewExport::audacityLabels({}).isEmpty());
}

TEST(KdenliveMarkers, FrameRoundingAtEveryRate)
{
    // Eight rates in a fixed order; the default index points at the "24" entry.
    const auto &rates = ReviewExport::kdenliveFrameRates();
    ASSERT_EQ(rates.size(), 8);
    EXPECT_EQ(rates[ReviewExport::defaultKdenliveRate].title, QStringLiteral("24"));
    // Looks a rate up by its title and returns the frame of a single note at ms; a title missing
    // from the table fails the test and yields -1.
    auto frameAt = [&](const char *title, qint64 ms) {
        for (const auto &r : rates)
            if (r.title == QLatin1String(title))
                return ReviewExport::kdenliveMarkerList({{idA, ms, QStringLiteral("x")}}, r.rate).at(0).pos;
        ADD_FAILURE() << "no rate " << title;
        return qint64(-1);
    };
    // Frames are ms × rate / 1000 rounded to nearest: 1500 × 24 / 1000 = 36.
    EXPECT_EQ(frameAt("24", 1500), 36);
    EXPECT_EQ(frameAt("23.976", 10000), 240); // 239.76
    EXPECT_EQ(frameAt("29.97", 1000), 30);    // 29.97
    EXPECT_EQ(frameAt("25", 20), 1);          // exactly half a frame rounds up
    EXPECT_EQ(frameAt("50", 10), 1);
    EXPECT_EQ(frameAt("60", 25), 2);          // 1.5
    EXPECT_EQ(frameAt("30", 50), 2);          // 1.5
    EXPECT_EQ(frameAt("59.94", 1000), 60);    // 59.94
    EXPECT_EQ(frameAt("24", 0), 0);
    // One hour in ms; the fractional frame rounds up.
    EXPECT_EQ(frameAt("23.976", 3600000), 86314); // 86313.686...
}

TEST(KdenliveMarkers, ExactBytesMergesSharedFramesAndRangeError)
{
    // Listed out of time order. At 24 fps, 1000 ms and 1010 ms both land on frame 24 (24.0 and
    // 24.24), so they become one marker whose comment joins first then second with a newline. 5000
    // ms lands on frame 120.
    const ReviewNotes notes{{idB, 1010, QStringLiteral("second")},
                            {idA, 1000, QStringLiteral("first")},
                            {idA, 5000, QStringLiteral("a/b\nc \"q\" é")}};
    // Indented JSON with two spaces, " : " between key and value, and keys in the order comment,
    // duration, pos, type. Unlike the notes codec, the solidus stays unescaped, while the newline
    // and quotes are escaped and é is written raw.
    const QByteArray expected = "[\n"
                                "  {\n"
                                "    \"comment\" : \"first\\nsecond\",\n"
                                "    \"duration\" : 0,\n"
                                "    \"pos\" : 24,\n"
                                "    \"type\" : 0\n"
                                "  },\n"
                                "  {\n"
                                "    \"comment\" : \"a/b\\nc \\\"q\\\" \xC3\xA9\",\n"
                                "    \"duration\" : 0,\n"
                                "    \"pos\" : 120,\n"
                                "    \"type\" : 0\n"
                                "  }\n"
                                "]";
    EXPECT_EQ(ReviewExport::kdenliveMarkers(notes, 24.0), expected);

    // Equal times merge in list order.
    const auto merged = ReviewExport::kdenliveMarkerList(
        {{idA, 700, QStringLiteral("one")}, {idB, 700, QStringLiteral("two")}}, 25.0);
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].comment, QStringLiteral("one\ntwo"));

    // 2^31-1 frames is the last one allowed.
    EXPECT_NO_THROW(ReviewExport::kdenliveMarkerList({{idA, 2147483647000, QStringLiteral("x")}}, 1.0));
    // At 1 fps, 2147483647000 ms is exactly 2147483647 frames. At 24 fps, 89478486 s is 2147483664
    // frames, past that limit (89478485 s would give 2147483640), so the byte export throws this
    // message.
    testsupport::expectError<ReviewError>(
        [] { ReviewExport::kdenliveMarkers({{idA, qint64(89478486) * 1000, QStringLiteral("x")}}, 24.0); },
        QStringLiteral("A note is outside the editor’s supported frame range."));
}

TEST(NoteExports, BaseNames)
{
    // Only the last extension is dropped; a name without a dot, or whose only dot leads, is kept
    // whole.
    EXPECT_EQ(baseName(QStringLiteral("/m/interview.final.mov")), QStringLiteral("interview.final"));
    EXPECT_EQ(baseName(QStringLiteral("/m/README")), QStringLiteral("README"));
    EXPECT_EQ(baseName(QStringLiteral("/m/.hidden")), QStringLiteral(".hidden"));
}

// Each action's one change, made on whatever the file holds now: a note another window deleted is reported,
// never brought back; duplicates of one id behave as before (edit the first, delete all).
TEST(NoteChanges, ChangesByIdAndTheLengthLimit)
{
    // Two notes share id a, and gone is in no list, so it stands for a note another window
    // removed.
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), gone = QUuid::createUuid();
    const ReviewNotes notes{{a, 1, "one"}, {a, 2, "two"}, {b, 3, "three"}};
    const ReviewNotes edited = withNoteText(notes, a, "new");
    EXPECT_EQ(edited, (ReviewNotes{{a, 1, "new"}, {a, 2, "two"}, {b, 3, "three"}}));
    EXPECT_EQ(withoutNote(notes, a), (ReviewNotes{{b, 3, "three"}}));
    // Adding appends: three notes become four.
    EXPECT_EQ(withNoteAdded(notes, {gone, 0, "x"}).size(), 4);
    testsupport::expectError<ReviewError>([&] { withNoteText(notes, gone, "x"); }, noteDeletedElsewhereMessage);
    testsupport::expectError<ReviewError>([&] { withoutNote(notes, gone); }, noteDeletedElsewhereMessage);

    const QString emoji = QStringLiteral("😀");
    // Lengths at and one past maxNoteLength, first in ASCII, then in a character that takes two
    // UTF-16 units; tooLong is the expected answer for each row.
    const struct {
        QString text;
        bool tooLong;
    } lengths[] = {
        {QString(int(maxNoteLength), QLatin1Char('a')), false},
        {QString(int(maxNoteLength) + 1, QLatin1Char('a')), true},
        {emoji.repeated(maxNoteLength), false}, // twice as many UTF-16 units, still the limit in characters
        {emoji.repeated(maxNoteLength) + "a", true},
    };
    for (const auto &row : lengths)
        EXPECT_EQ(noteTooLong(row.text), row.tooLong) << row.text.size();
}

TEST(FrameRateQuestion, TheMediasOwnRateComesFirstWhenKnown)
{
    // Collects a menu's titles in order so whole menus can be compared.
    const auto titles = [](const FrameRateMenu &menu) {
        QStringList out;
        for (const auto &rate : menu.rates)
            out.append(rate.title);
        return out;
    };
    // The editor rates in the menu's fixed order; they follow any entry for the media's own rate.
    const QStringList editors{"23.976", "24", "25", "29.97", "30", "50", "59.94", "60"};
    // No rate, zero, a negative rate, NaN and a rate of one billion all count as unknown. In each
    // case the menu is just the editor rates, with 24 selected.
    for (const std::optional<double> unknown : {std::optional<double>(), std::optional<double>(0.0),
                                                std::optional<double>(-25.0), std::optional<double>(std::nan("")),
                                                std::optional<double>(1e9)}) {
        const FrameRateMenu menu = frameRateMenu(unknown);
        EXPECT_EQ(titles(menu), editors);
        EXPECT_EQ(menu.rates[menu.selected].rate, 24.0);
    }
    // A rate read as 29.97002997 is the exact 30000/1001 and takes the editors' title; others get their own.
    const struct {
        double read;
        QString title;
        double rate;
    } known[] = {{25.0, "25 (this file)", 25.0},
                 {29.97002997, "29.97 (this file)", 30000.0 / 1001},
                 {12.5, "12.5 (this file)", 12.5},
                 {14.985, "14.985 (this file)", 15000.0 / 1001}};
    for (const auto &k : known) {
        const FrameRateMenu menu = frameRateMenu(k.read);
        EXPECT_EQ(titles(menu), QStringList{k.title} + editors);
        EXPECT_EQ(menu.selected, 0);
        EXPECT_DOUBLE_EQ(menu.rates[0].rate, k.rate);
    }
}

TEST(FrameRateQuestion, TimelineStartAsTyped)
{
    // Compares all four fields, and fails when parsing returned nothing.
    const auto same = [](std::optional<Timecode> a, Timecode b) {
        return a && a->hours == b.hours && a->minutes == b.minutes && a->seconds == b.seconds && a->frames == b.frames;
    };
    // The default start text parses as one hour exactly.
    EXPECT_TRUE(same(parseTimecode(defaultTimelineStartText), {1, 0, 0, 0}));
    // Surrounding spaces are trimmed and a semicolon may separate the frames; single-digit fields
    // are accepted too.
    EXPECT_TRUE(same(parseTimecode(" 00:59:58;23 "), {0, 59, 58, 23}));
    EXPECT_TRUE(same(parseTimecode("1:2:3:4"), {1, 2, 3, 4}));
    EXPECT_TRUE(same(parseTimecode("10:00:99:99"), {10, 0, 99, 99})) << "the range is the writer's to check";
    // Refused: empty text, three or five fields, other separators, letters, a four-digit hour,
    // trailing text and a non-ASCII digit.
    for (const QString bad : {"", "01:00:00", "01:00:00:00:00", "01-00-00-00", "aa:bb:cc:dd", "1000:00:00:00",
                              "01:00:00:00 x", "\u0661:00:00:00"})
        EXPECT_FALSE(parseTimecode(bad)) << bad.toStdString();

    // The EDL refuses a start outside the rate with the same text as one it cannot read.
    const auto &formats = noteExportFormats();
    const auto found = std::find_if(formats.begin(), formats.end(), [](const auto &f) { return f.extension == "edl"; });
    ASSERT_NE(found, formats.end());
    const NoteExportFormat &edl = *found;
    const ReviewNotes notes{{QUuid::createUuid(), 0, "a"}};
    // At 25 fps, frame 25 is out of range; it must fail with the very message used for text that
    // is not a timecode at all.
    for (const QString start : {"01:00:00:25", "nonsense"})
        testsupport::expectError<ReviewError>([&] { edl.write(notes, {25, start, "t", {}}); },
                                              "The timeline start is not a timecode at this frame rate.");
    // A note at time 0 starts at the timeline start and runs one frame: 10 s 24 frames plus one
    // frame at 25 fps carries to 11 s 0 frames.
    EXPECT_TRUE(edl.write(notes, {25, "00:00:10:24", "t", {}}).contains(" 00:00:10:24 00:00:11:00 "));
}
