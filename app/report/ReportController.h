#pragma once

#include "notes/NoteExportFormats.h"

#include <QObject>

class ExportWriter;
class JobController;
class Transport;

// The review report: stills grabbed in a job, then the page or PDF is made and saved.
class ReportController final : public QObject {
    Q_OBJECT

public:
    ReportController(Transport &transport, JobController &jobs, ExportWriter &exports, QObject *parent = nullptr);

    // With `leaveDoneOut`, only the open notes are reported.
    void exportReviewReport(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base,
                            bool leaveDoneOut = false);

private:
    Transport &transport;
    JobController &jobs;
    ExportWriter &exports;
};
