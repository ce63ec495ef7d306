#include "notes/NoteExportFormats.h"
#include "report/ReportStills.h"
#include "report/ReviewReport.h"
#include "report/ReviewReportPdf.h"
#include "shell/Viewer.h"

#include <QFileInfo>
#include <QPointer>

void Viewer::exportReviewReport(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base)
{
    if (!currentURL || job)
        return;
    // Sound alone has no frame to show, and needs no FFmpeg.
    std::optional<QString> ffmpeg;
    if (mediaHasVideo) {
        const auto tools = makeEffectRender();
        if (!tools)
            return;
        ffmpeg = tools->ffmpeg;
    }
    ReviewReport report;
    report.fileName = QFileInfo(*currentURL).fileName();
    report.duration = mediaLength;
    report.notes = notes;
    startJob(
        QStringLiteral("Making the review report…"),
        [ffmpeg, media = *currentURL, notes, files = scratchFiles()](RenderJob &running) {
            return ffmpeg ? grabStills(*ffmpeg, media, notes, running, files) : QHash<QUuid, QByteArray>();
        },
        // The catalogue lives as long as the program, so its entry may be held by address.
        [this, report, format = &format, base](QHash<QUuid, QByteArray> stills) mutable {
            report.stills = std::move(stills);
            report.date = QDateTime::currentDateTime();
            // Qt's PDF writer lays the page out with QtGui, so the files are made here on the main thread.
            const QByteArray bytes =
                format->kind == NoteExportKind::reportPdf ? reviewReportPdf(report) : reviewReportHtml(report);
            QPointer<Viewer> self(this);
            chooseExportDestination(base + format->nameSuffix, format->extension,
                                    [self, bytes, message = format->doneMessage](const QString &destination) {
                                        if (self)
                                            self->writeExport(bytes, destination, message);
                                    });
        });
}
