#include "report/ReviewReportPdf.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>

QByteArray reviewReportPdf(const ReviewReport &report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Review notes: ") + report.fileName);
        writer.setCreator(QStringLiteral("Ostrivan Media Viewer"));
        QTextDocument document;
        // The text document does not read data: URIs, so the stills are handed over by name.
        for (auto still = report.stills.cbegin(); still != report.stills.cend(); ++still)
            document.addResource(QTextDocument::ImageResource, stillResourceUrl(still.key()),
                                 QImage::fromData(still.value(), "JPEG"));
        document.setHtml(reviewReportMarkup(report, StillLinks::resources));
        document.print(&writer);
    } // the writer finishes the file here
    return bytes;
}
