// Prints the time to export 1,000 notes in each text format (median of 5) and the HTML report's without
// stills. Run by bench/note-exports-bench.sh.
#include "notes/EditorMarkers.h"
#include "notes/NoteCaptions.h"
#include "notes/NoteCsv.h"
#include "report/ReviewReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Runs `run` five times, leaving in `bytes` the size from the last run. It returns the middle of
// the sorted times (index 2), so one slow outlier at either end does not move the figure.
double medianMs(const std::function<qsizetype()> &run, qsizetype &bytes)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        bytes = run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ReviewNotes notes;
    // Times count down as (999 - i) * 1371 ms, from 1,369,629 ms for i = 0 to 0, so the notes
    // arrive in descending order and all fall within the report's 1,400,000 ms. The text carries
    // quotes, a pipe, a line break, angle brackets, an ampersand, an accent, an emoji and
    // right-to-left letters, characters each format may have to escape.
    for (int i = 0; i < 1000; ++i)
        notes.append({QUuid::createUuid(), qint64(999 - i) * 1371,
                      QStringLiteral("Note %1: the colour shifts, \"the level\" dips | here\nsecond line <é> & 😀 שלום").arg(i)});
    // 24000/1001 is the 23.976 fps named in the heading below.
    const EditRate rate{24000, 1001};
    ReviewReport report{QStringLiteral("demo.mp4"), 1400000, QDateTime::currentDateTime(), notes, {}};
    // Each entry returns the byte count of its output, so the measured time includes building the
    // whole string.
    const std::pair<const char *, std::function<qsizetype()>> formats[] = {
        {"CSV", [&] { return ReviewExport::notesCsv(notes, rate).size(); }},
        {"EDL", [&] { return ReviewExport::resolveMarkersEdl(notes, rate, QStringLiteral("demo")).size(); }},
        {"FCPXML", [&] { return ReviewExport::finalCutMarkers(notes, rate, {QStringLiteral("/tmp/demo.mp4"), 1400000}).size(); }},
        {"SRT", [&] { return ReviewExport::noteCaptionsSrt(notes, rate).size(); }},
        {"WebVTT", [&] { return ReviewExport::noteCaptionsVtt(notes, rate).size(); }},
        {"HTML report, no stills", [&] { return reviewReportHtml(report).size(); }},
    };
    std::printf("1000 notes at 23.976 fps, median of 5 (target under 100 ms each)\n");
    for (const auto &[name, run] : formats) {
        qsizetype bytes = 0;
        const double ms = medianMs(run, bytes);
        std::printf("%-24s %7.2f ms  %8lld bytes\n", name, ms, static_cast<long long>(bytes));
    }
    return 0;
}
