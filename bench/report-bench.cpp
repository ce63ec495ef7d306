// Prints the time to make the review report with 100 stills, HTML and PDF, beside the same FFmpeg still grabs
// run directly one after another. Run by bench/report-bench.sh.
#include "report/ReportStills.h"
#include "report/ReviewReport.h"
#include "report/ReviewReportPdf.h"
#include "report/StillCommands.h"
#include "tools/ScratchFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The grabs alone: the same command lines, each waited for, nothing else.
double directGrabsMs(const QString &ffmpeg, const QString &media, const ReviewNotes &notes)
{
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype i = 0; i < notes.size(); ++i) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(ffmpeg, stillArguments(notes[i].time, media, dir.filePath(QStringLiteral("%1.jpg").arg(i))));
        process.waitForFinished(-1);
    }
    return msSince(timer);
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FFMPEG MEDIA DURATION_MS\n", argv[0]);
        return 2;
    }
    const QString ffmpeg = QString::fromLocal8Bit(argv[1]), media = QString::fromLocal8Bit(argv[2]);
    const qint64 duration = QString::fromLocal8Bit(argv[3]).toLongLong();
    ReviewNotes notes;
    for (int i = 0; i < 100; ++i)
        notes.append({QUuid::createUuid(), duration * i / 100,
                      QStringLiteral("Note %1: the colour shifts here, \"check\" <é> & 😀").arg(i)});

    const double direct = directGrabsMs(ffmpeg, media, notes);
    for (const bool pdf : {false, true}) {
        QElapsedTimer timer;
        timer.start();
        RenderJob job;
        ReviewReport report{QFileInfo(media).fileName(), duration, QDateTime::currentDateTime(), notes,
                            grabStills(ffmpeg, media, notes, job, systemScratchFiles())};
        const double grabbed = msSince(timer);
        const QByteArray bytes = pdf ? reviewReportPdf(report) : reviewReportHtml(report);
        const double total = msSince(timer);
        std::printf("%-12s %5lld stills  grabs %8.0f ms  file %6.0f ms  total %8.0f ms  %9lld bytes  "
                    "overhead %+5.1f%% over the grabs alone (target under 20%%)\n",
                    pdf ? "PDF report" : "HTML report", static_cast<long long>(report.stills.size()), grabbed,
                    total - grabbed, total, static_cast<long long>(bytes.size()), 100 * (total - direct) / direct);
    }
    std::printf("FFmpeg alone %5lld grabs  %8.0f ms\n", static_cast<long long>(notes.size()), direct);
    return 0;
}
