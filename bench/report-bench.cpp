// Prints the time to make the review report with 100 stills from our own decoder, HTML and PDF, beside one FFmpeg
// run per still, one after another, for a few rounds taken in turn so a busy machine weighs on both alike; keeps
// the two reports in KEEP_DIR when given. Run by bench/report-bench.sh.
#include "report/ReportStills.h"
#include "report/ReviewReport.h"
#include "report/ReviewReportPdf.h"
#include "common/TimeForms.h"
#include "playback/MediaFacts.h"
#include "tools/FFmpegArguments.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Time since the timer's last start or restart, in milliseconds with the timer's nanosecond
// resolution.
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// FFmpeg: the frame at `time` (ms) as one JPEG at `output`, scaled as the report's stills are.
QStringList stillArguments(qint64 time, const QString &media, const QString &output)
{
    // "-n" refuses to overwrite an existing output. "-ss" before "-i" seeks in the input. The
    // scale filter caps the width at stillWidth without enlarging, and -2 keeps the aspect ratio
    // with an even height. "-update 1" writes one image to the fixed name.
    return ffmpegQuietHead() << QStringLiteral("-n") << ffmpegLocalInput(videoDemuxers)
                             << QStringList{QStringLiteral("-ss"), formatSeconds(time), QStringLiteral("-i"), media,
                                            QStringLiteral("-map"), QStringLiteral("0:V:0"), QStringLiteral("-frames:v"),
                                            QStringLiteral("1"), QStringLiteral("-vf"),
                                            QStringLiteral("scale='min(%1,iw)':-2").arg(stillWidth),
                                            QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-update"),
                                            QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
                                            QStringLiteral("-q:v"), QStringLiteral("3"), output};
}

// One FFmpeg run per still, each waited for, nothing else.
double directGrabsMs(const QString &ffmpeg, const QString &media, const ReviewNotes &notes)
{
    // The directory and every JPEG in it are removed when this returns, and each still is written
    // under its own index.
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype i = 0; i < notes.size(); ++i) {
        QProcess process;
        // FFmpeg's errors go to this program's stderr. The exit status is not read, so a failed
        // grab still counts in the total.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(ffmpeg, stillArguments(notes[i].time, media, dir.filePath(QStringLiteral("%1.jpg").arg(i))));
        // -1 waits with no timeout.
        process.waitForFinished(-1);
    }
    return msSince(timer);
}

void keep(const QString &directory, const QString &name, const QByteArray &bytes)
{
    QFile kept(QDir(directory).filePath(name));
    if (!kept.open(QIODevice::WriteOnly) || kept.write(bytes) != bytes.size())
        std::fprintf(stderr, "could not keep %s\n", qPrintable(kept.fileName()));
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s FFMPEG MEDIA DURATION_MS ROUNDS [KEEP_DIR]\n", argv[0]);
        return 2;
    }
    const QString ffmpeg = QString::fromLocal8Bit(argv[1]), media = QString::fromLocal8Bit(argv[2]);
    const qint64 duration = QString::fromLocal8Bit(argv[3]).toLongLong();
    // A non-numeric or zero count gives one round.
    const int rounds = std::max(1, QString::fromLocal8Bit(argv[4]).toInt());
    const auto facts = readMediaFacts(media);
    // The frame rate may be absent; it is handed to grabStills as it is.
    const std::optional<EditRate> rate = facts ? facts->frameRate : std::nullopt;
    ReviewNotes notes;
    // Notes are spread evenly with integer division. For example, a DURATION_MS of 60000 gives 0,
    // 600, … 59400 ms.
    for (int i = 0; i < 100; ++i)
        notes.append({QUuid::createUuid(), duration * i / 100,
                      QStringLiteral("Note %1: the colour shifts here, \"check\" <é> & 😀").arg(i)});

    std::printf("review report, 100 notes on %s; overhead target under 20%%\n", qPrintable(QFileInfo(media).fileName()));
    for (int round = 1; round <= rounds; ++round) {
        // Odd rounds start with the report, even ones with FFmpeg alone.
        double direct = round % 2 == 0 ? directGrabsMs(ffmpeg, media, notes) : 0;
        QElapsedTimer timer;
        timer.start();
        RenderJob job;
        // The stills are grabbed while the report is built, so `grabbed` covers both.
        ReviewReport report{QFileInfo(media).fileName(), duration, QDateTime::currentDateTime(), notes,
                            grabStills(media, rate, notes, job)};
        const double grabbed = msSince(timer);
        timer.restart();
        const QByteArray html = reviewReportHtml(report);
        const double htmlMs = msSince(timer);
        timer.restart();
        const QByteArray pdf = reviewReportPdf(report);
        const double pdfMs = msSince(timer);
        if (round % 2 == 1)
            direct = directGrabsMs(ffmpeg, media, notes);
        // Overhead is (stills + page - direct) / direct. For example, direct 10,000 ms, stills
        // 9,000 ms and HTML 500 ms print -5.0%.
        std::printf("round %d: one FFmpeg per still %.0f ms; report's stills %.0f ms (%lld stills); "
                    "HTML %+.1f%% (page %.0f ms, %lld bytes); PDF %+.1f%% (document %.0f ms, %lld bytes)\n",
                    round, direct, grabbed, static_cast<long long>(report.stills.size()),
                    100 * (grabbed + htmlMs - direct) / direct, htmlMs, static_cast<long long>(html.size()),
                    100 * (grabbed + pdfMs - direct) / direct, pdfMs, static_cast<long long>(pdf.size()));
        // Each round's line appears at once even when output goes to a pipe.
        std::fflush(stdout);
        // Each round writes the files again, so the last round's reports are the ones kept.
        if (argc == 6) {
            keep(QString::fromLocal8Bit(argv[5]), QStringLiteral("report.html"), html);
            keep(QString::fromLocal8Bit(argv[5]), QStringLiteral("report.pdf"), pdf);
        }
    }
    return 0;
}
