#include "report/ReportStills.h"
#include "report/ReviewReportPdf.h"
#include "tools/JobErrors.h"
#include "tools/ScratchFiles.h"

#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {
class ReportWorld : public ::testing::Test {
protected:
    // Clips from the test-media fixture.
    static QString video() { return testsupport::testMedia("report/-a 'clip' é.mp4").value_or(QString()); }
    static QString audio() { return testsupport::testMedia("report/talk.mkv").value_or(QString()); }

    // The system's scratch files, remembering the directories made.
    QStringList made;
    ScratchFiles files()
    {
        ScratchFiles files = systemScratchFiles();
        files.makeScratchDirectory = [this, make = files.makeScratchDirectory](const QString &parent) {
            made.append(make(parent));
            return made.last();
        };
        return files;
    }

    const ReviewNote first{QUuid::createUuid(), 0, "opening"}, second{QUuid::createUuid(), 1000, "second"},
        again{QUuid::createUuid(), 1000, "again"}, late{QUuid::createUuid(), 5000, "past the end"};
};
} // namespace

TEST_F(ReportWorld, GrabsOneStillPerNoteTimeAndCleansUp)
{
    RenderJob job;
    const auto stills = grabStills("/usr/bin/ffmpeg", video(), {late, second, first, again}, job, files());
    ASSERT_EQ(stills.size(), 3);
    EXPECT_FALSE(stills.contains(late.id));
    EXPECT_EQ(stills[second.id], stills[again.id]);
    EXPECT_NE(stills[first.id], stills[second.id]);
    for (const QByteArray &jpeg : stills) {
        const QImage image = QImage::fromData(jpeg, "JPEG");
        EXPECT_EQ(image.size(), QSize(320, 240));
    }
    ASSERT_EQ(made.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(made[0]));
}

TEST_F(ReportWorld, CancelledOrFailedGrabsThrowAndCleanUp)
{
    RenderJob cancelled;
    cancelled.cancelled = true;
    EXPECT_THROW(grabStills("/usr/bin/ffmpeg", video(), {first}, cancelled, files()), CancellationError);
    RenderJob job;
    try {
        grabStills("/usr/bin/ffmpeg", audio(), {first}, job, files());
        ADD_FAILURE() << "a file without a picture gave stills";
    } catch (const ReviewError &e) {
        EXPECT_FALSE(e.message.isEmpty());
    }
    ASSERT_EQ(made.size(), 2);
    for (const QString &directory : made)
        EXPECT_FALSE(QFileInfo::exists(directory)) << directory.toStdString();
}

TEST_F(ReportWorld, PdfHoldsEveryNoteAndItsStills)
{
    RenderJob job;
    ReviewReport report;
    report.fileName = QFileInfo(video()).fileName();
    report.duration = 2000;
    report.date = QDateTime(QDate(2024, 5, 1), QTime(9, 30));
    report.notes = {late, second, first,
                    {QUuid::createUuid(), 1500, "quote \" </td><script>x</script> & &amp;\nsecond line"},
                    {QUuid::createUuid(), 1600, "RTL שלום | emoji 😀"}};
    report.stills = grabStills("/usr/bin/ffmpeg", video(), report.notes, job, files());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(testsupport::writeAll(pdf, reviewReportPdf(report)));

    const auto text = testsupport::runProgram("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString words = QString::fromUtf8(text.out);
    for (const QString &expected : {QStringLiteral("Review notes"), report.fileName, QStringLiteral("0:02.000"),
                                    QStringLiteral("2024-05-01 09:30"), QStringLiteral("0:00.000"),
                                    QStringLiteral("0:05.000"), QStringLiteral("past the end"),
                                    QStringLiteral("quote \" </td><script>x</script> &"), QStringLiteral("&amp;"),
                                    QStringLiteral("second line"), QStringLiteral("שלום")})
        EXPECT_TRUE(words.contains(expected)) << expected.toStdString() << " not in:\n" << text.out.toStdString();
    // Notes in time order.
    const qsizetype opening = words.indexOf("opening"), second = words.indexOf("second\n"),
                    quote = words.indexOf("quote"), end = words.indexOf("past the end");
    EXPECT_TRUE(0 <= opening && opening < second && second < quote && quote < end) << text.out.toStdString();

    const auto images = testsupport::runProgram("pdfimages", {"-list", pdf});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    // A header of two lines, then one line per picture: the four times inside the video.
    EXPECT_EQ(images.out.trimmed().count('\n') - 1, 4) << images.out.toStdString();
}

// A note's row never splits between pages: its text is on the page that holds its still.
TEST(ReportPdf, EveryNoteSharesItsPageWithItsStill)
{
    ReviewReport report;
    report.fileName = "many.mp4";
    constexpr int count = 24;
    for (int i = 0; i < count; ++i) {
        const ReviewNote note{QUuid::createUuid(), i * 100, QStringLiteral("Note %1 text").arg(i)};
        QImage image(320, 180, QImage::Format_RGB32);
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
    for (const QByteArray &line : images.out.split('\n').mid(2))
        if (!line.trimmed().isEmpty())
            pages.append(line.simplified().split(' ').first().toInt());
    ASSERT_EQ(pages.size(), count) << images.out.toStdString();
    EXPECT_GT(pages.last(), 2) << "the notes should fill several pages";
    for (int i = 0; i < count; ++i) {
        const QString page = QString::number(pages[i]);
        const auto text = testsupport::runProgram("pdftotext", {"-f", page, "-l", page, pdf, "-"});
        EXPECT_TRUE(QString::fromUtf8(text.out).contains(QStringLiteral("Note %1 text").arg(i)))
            << "note " << i << " is not on page " << pages[i] << " with its still";
    }
}
