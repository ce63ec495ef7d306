/*
 * Tests the stills grabbed for review notes and the PDF report built from them. grabStills takes a
 * clip, an optional edit rate, the notes and a RenderJob, and returns JPEG bytes keyed by note id,
 * with no entry for a note past the picture's end. The numbered clips check that each still is the
 * frame a note's time names, with or without a rate. A cancelled job or a file without a picture
 * makes it throw. The PDF tests read the written file back through the pdftotext and pdfimages
 * programs.
 */
#include "common/FrameClock.h"
#include "report/ReportStills.h"
#include "report/ReviewReportPdf.h"
#include "tools/JobErrors.h"

#include "shell/FrameReader.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {
// Fixture shared by the tests that need the report clips and a fixed set of notes.
class ReportWorld : public ::testing::Test {
protected:
    // Clips from the test-media fixture.
    static QString video() { return testsupport::testMedia("report/-a 'clip' é.mp4").value_or(QString()); }
    // Sound only, so grabbing stills from it must fail.
    static QString audio() { return testsupport::testMedia("report/talk.mkv").value_or(QString()); }

    static constexpr EditRate fps25{25, 1};

    // second and again share a time, to show that one grab serves both; late at 5000 ms is where
    // the tests expect no still.
    const ReviewNote first{QUuid::createUuid(), 0, "opening"}, second{QUuid::createUuid(), 1000, "second"},
        again{QUuid::createUuid(), 1000, "again"}, late{QUuid::createUuid(), 5000, "past the end"};
};
} // namespace

TEST_F(ReportWorld, GrabsOneStillPerNoteTime)
{
    RenderJob job;
    // The notes are passed out of time order, so the result must not depend on their order.
    const auto stills = grabStills(video(), fps25, {late, second, first, again}, job);
    // Four notes give three stills: late gets none, and second and again each get an entry.
    ASSERT_EQ(stills.size(), 3);
    EXPECT_FALSE(stills.contains(late.id));
    // Notes at the same time get identical bytes, not two separate grabs that could differ.
    EXPECT_EQ(stills[second.id], stills[again.id]);
    EXPECT_NE(stills[first.id], stills[second.id]);
    for (const QByteArray &jpeg : stills) {
        const QImage image = QImage::fromData(jpeg, "JPEG");
        // Each entry must decode as a JPEG, and for this clip at 320×240.
        EXPECT_EQ(image.size(), QSize(320, 240));
    }
}

// The still is the frame on screen when the note was marked: note times are the starts of frames, in whole
// milliseconds, as the transport names them.
TEST_F(ReportWorld, EachStillIsTheFrameTheNoteNames)
{
    struct Case {
        const char *clip;
        std::optional<EditRate> rate;
        int frames;
    };
    // The bframes clip runs twice, once with no rate, so grabStills must place frames without
    // being told the rate; the note times still come from 25 fps through value_or.
    for (const Case &c : {Case{"frames/frames-bframes.mp4", fps25, 200}, Case{"frames/frames-bframes.mp4", {}, 200},
                          Case{"frames/frames-30fps.mkv", EditRate{30, 1}, 240}}) {
        OV_REQUIRE_MEDIA(clip, testsupport::testMedia(c.clip));
        const EditRate rate = c.rate.value_or(fps25);
        ReviewNotes notes;
        // Out of order on purpose, with the first and last frames and neighbours either side of
        // frame 60.
        const QList<int> shown{137, 0, 1, 59, 60, 61, 13, c.frames - 1};
        for (const int n : shown)
            notes.append({QUuid::createUuid(), frameTimeMs(n, rate), QString::number(n)});
        // Frame index `frames` is one past the last frame, so its start time lies beyond the
        // picture.
        const ReviewNote beyond{QUuid::createUuid(), frameTimeMs(c.frames, rate), "after the last frame"};
        notes.append(beyond);
        RenderJob job;
        const auto stills = grabStills(clip, c.rate, notes, job);
        EXPECT_FALSE(stills.contains(beyond.id)) << c.clip;
        // notes[i] lines up with shown[i] because beyond was appended after them.
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_EQ(numberedclip::frameIndex(QImage::fromData(stills.value(notes[i].id), "JPEG")), shown[i])
                << c.clip << " at " << notes[i].time << " ms" << (c.rate ? "" : " without a rate");
    }
}

TEST_F(ReportWorld, CancelledOrFailedGrabsThrow)
{
    RenderJob cancelled;
    cancelled.cancelled = true;
    // The flag is set before the call, so the grab must stop and throw CancellationError, not
    // return partial stills.
    EXPECT_THROW(grabStills(video(), fps25, {first}, cancelled), CancellationError);
    RenderJob job;
    try {
        // No rate is given for the audio file; a ReviewError carrying a message must come out
        // instead of an empty result.
        grabStills(audio(), std::nullopt, {first}, job);
        ADD_FAILURE() << "a file without a picture gave stills";
    } catch (const ReviewError &e) {
        EXPECT_FALSE(e.message.isEmpty());
    }
}

TEST_F(ReportWorld, PdfHoldsEveryNoteAndItsStills)
{
    RenderJob job;
    ReviewReport report;
    report.fileName = QFileInfo(video()).fileName();
    // The PDF must show this as 0:02.000.
    report.duration = 2000;
    report.date = QDateTime(QDate(2024, 5, 1), QTime(9, 30));
    // The quote note holds markup, an entity and a line feed, which the PDF must print literally;
    // the last note tests right-to-left text and an emoji.
    report.notes = {late, second, first,
                    {QUuid::createUuid(), 1500, "quote \" </td><script>x</script> & &amp;\nsecond line"},
                    {QUuid::createUuid(), 1600, "RTL שלום | emoji 😀"}};
    report.stills = grabStills(video(), fps25, report.notes, job);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(testsupport::writeAll(pdf, reviewReportPdf(report)));

    const auto text = testsupport::runProgram("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString words = QString::fromUtf8(text.out);
    // The expected strings include the times of first (0:00.000) and late (0:05.000), so late's
    // row is printed even though it has no still.
    for (const QString &expected : {QStringLiteral("Review notes"), report.fileName, QStringLiteral("0:02.000"),
                                    QStringLiteral("2024-05-01 09:30"), QStringLiteral("0:00.000"),
                                    QStringLiteral("0:05.000"), QStringLiteral("past the end"),
                                    QStringLiteral("quote \" </td><script>x</script> &"), QStringLiteral("&amp;"),
                                    QStringLiteral("second line"), QStringLiteral("שלום")})
        EXPECT_TRUE(words.contains(expected)) << expected.toStdString() << " not in:\n" << text.out.toStdString();
    // Notes in time order.
    const qsizetype opening = words.indexOf("opening"), second = words.indexOf("second\n"),
                    quote = words.indexOf("quote"), end = words.indexOf("past the end");
    // "second\n" matches the note second and not the "second line" of the quote note.
    EXPECT_TRUE(0 <= opening && opening < second && second < quote && quote < end) << text.out.toStdString();

    // With N pictures the trimmed listing has 2 + N lines and so N + 1 line feeds; subtracting one
    // gives N, and here N is 4 for the notes at 0, 1000, 1500 and 1600 ms.
    const auto images = testsupport::runProgram("pdfimages", {"-list", pdf});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    // A header of two lines, then one line per picture: the four times inside the video.
    EXPECT_EQ(images.out.trimmed().count('\n') - 1, 4) << images.out.toStdString();
}

// A note's row never splits between pages: its text is on the page that holds its still.
TEST(ReportPdf, EveryNoteSharesItsPageWithItsStill)
{
    // The stills are made in memory, so this test needs no media; 24 notes are enough to span
    // several pages.
    ReviewReport report;
    report.fileName = "many.mp4";
    constexpr int count = 24;
    for (int i = 0; i < count; ++i) {
        const ReviewNote note{QUuid::createUuid(), i * 100, QStringLiteral("Note %1 text").arg(i)};
        QImage image(320, 180, QImage::Format_RGB32);
        // Hues step by 15 through 0–345, so no two stills are the same picture.
        image.fill(QColor::fromHsv(i * 15, 200, 200));
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&jpeg, "JPEG"));
        report.notes.append(note);
        report.stills.insert(note.id, jpeg.data());
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(testsupport::writeAll(pdf, reviewReportPdf(report)));

    // pdfimages lists the pictures in drawing order, which is the notes' order: "page num type …".
    const auto images = testsupport::runProgram("pdfimages", {"-list", pdf});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    QList<int> pages;
    // mid(2) skips the two header lines; the first field of each remaining line is its page
    // number.
    for (const QByteArray &line : images.out.split('\n').mid(2))
        if (!line.trimmed().isEmpty())
            pages.append(line.simplified().split(' ').first().toInt());
    ASSERT_EQ(pages.size(), count) << images.out.toStdString();
    EXPECT_GT(pages.last(), 2) << "the notes should fill several pages";
    for (int i = 0; i < count; ++i) {
        const QString page = QString::number(pages[i]);
        // Extracts the text of that single page only, so the note's text has to be on the very
        // page that holds its still.
        const auto text = testsupport::runProgram("pdftotext", {"-f", page, "-l", page, pdf, "-"});
        EXPECT_TRUE(QString::fromUtf8(text.out).contains(QStringLiteral("Note %1 text").arg(i)))
            << "note " << i << " is not on page " << pages[i] << " with its still";
    }
}
