#include "report/ReportController.h"

#include "playback/Transport.h"
#include "report/ReportMessages.h"
#include "report/ReportStills.h"
#include "report/ReviewReport.h"
#include "report/ReviewReportPdf.h"
#include "tools/ExportWriter.h"
#include "tools/JobController.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

ReportController::ReportController(Transport &transport, JobController &jobs, ExportWriter &exports, QObject *parent)
    : QObject(parent), transport(transport), jobs(jobs), exports(exports)
{
}

void ReportController::exportReviewReport(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base,
                                          bool leaveDoneOut)
{
    const std::optional<QString> media = transport.media();
    if (!media || jobs.running())
        return;
    // The media's own rate, also while a preview plays in its place.
    std::optional<EditRate> rate = transport.frameRate();
    const auto &facts = transport.mediaFacts();
    if (facts && facts->frameRate)
        rate = facts->frameRate;
    ReviewReport report;
    report.fileName = QFileInfo(*media).fileName();
    report.duration = transport.mediaLength();
    report.notes = notes;
    report.leaveDoneOut = leaveDoneOut;
    if (facts && facts->timecodeText && rate)
        report.timecode = ReportTimecode{*rate, facts->timecode};
    jobs.startJob(
        reportMakingStatus,
        // Sound alone has no frame to show.
        [video = transport.mediaHasVideo(), media = *media, rate, notes = reportedNotes(report)](RenderJob &running) {
            return video ? grabStills(media, rate, notes, running) : QHash<QUuid, QByteArray>();
        },
        // The catalogue lives as long as the program, so its entry may be held by address.
        [self = QPointer<ReportController>(this), report, format = &format, base](QHash<QUuid, QByteArray> stills) mutable {
            if (!self)
                return;
            report.stills = std::move(stills);
            report.date = QDateTime::currentDateTime();
            // Qt's PDF writer lays the page out with QtGui, so the files are made here on the main thread.
            const QByteArray bytes =
                format->kind == NoteExportKind::reportPdf ? reviewReportPdf(report) : reviewReportHtml(report);
            QPointer<ExportWriter> writer(&self->exports);
            self->exports.chooseDestination(base + format->nameSuffix, format->extension,
                                            [writer, bytes, message = format->doneMessage](const QString &destination) {
                                                if (writer)
                                                    writer->write(bytes, destination, message);
                                            });
        });
}
