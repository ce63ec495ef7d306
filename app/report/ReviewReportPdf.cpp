#include "report/ReviewReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <limits>
#include <utility>

namespace {
// The notes table: the last table of the page.
QTextTable *notesTable(QTextDocument &document)
{
    QTextTable *last = nullptr;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            last = table;
    return last;
}

// Where a row's contents start and end on the document's continuous page strip.
std::pair<qreal, qreal> rowExtent(const QTextDocument &document, const QTextTable &table, int row)
{
    qreal top = std::numeric_limits<qreal>::max(), bottom = 0;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        for (QTextBlock block = cell.firstCursorPosition().block();
             block.isValid() && block.position() <= cell.lastCursorPosition().position(); block = block.next()) {
            const QRectF rect = document.documentLayout()->blockBoundingRect(block);
            top = std::min(top, rect.top());
            bottom = std::max(bottom, rect.bottom());
        }
    }
    return {top, bottom};
}

// Qt's layout breaks a table row between pages cell by cell, which leaves a note's text on one page and its
// still on the next; a row that would straddle a break starts on the next page instead.
void keepRowsWhole(QTextDocument &document, qreal pageHeight, qreal margin)
{
    QTextTable *table = notesTable(document);
    if (!table)
        return;
    for (int row = 1; row < table->rows(); ++row) {
        const auto [top, bottom] = rowExtent(document, *table, row);
        const qreal nextPage = (std::floor(top / pageHeight) + 1) * pageHeight;
        if (bottom <= nextPage - margin || bottom - top >= pageHeight - 2 * margin)
            continue; // fits, or is too tall for any page
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setTopPadding(format.topPadding() + nextPage - top);
            cell.setFormat(format);
        }
    }
}

// As QTextDocument::print() prints a paginated document, scaled from the layout's resolution to the
// writer's, plus the page number its unpaginated path adds.
void printPages(QTextDocument &document, QPdfWriter &writer, qreal dpi, qreal margin)
{
    const QSizeF page = document.pageSize();
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / dpi, writer.logicalDpiY() / dpi);
    // In layout pixels: a size in points would be resolved again at the writer's resolution.
    QFont numberFont = document.defaultFont();
    numberFont.setPixelSize(qRound(numberFont.pointSizeF() * dpi / 72));
    const QFontMetricsF metrics(numberFont);
    for (int index = 0; index < document.pageCount(); ++index) {
        if (index > 0)
            writer.newPage();
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(numberFont);
        const QString number = QString::number(index + 1);
        painter.drawText(QPointF(page.width() - margin - metrics.horizontalAdvance(number),
                                 page.height() - margin + metrics.ascent() + 5 * dpi / 72),
                         number);
    }
}
} // namespace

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

        // Paginated here, with the 2 cm frame QTextDocument::print() would add, so that rows can be kept whole
        // before printing; laid out at a fixed 96 dpi rather than the screen's, and scaled to the writer's.
        const qreal dpi = 96;
        QImage resolution(1, 1, QImage::Format_RGB32);
        resolution.setDotsPerMeterX(qRound(dpi / 0.0254));
        resolution.setDotsPerMeterY(qRound(dpi / 0.0254));
        document.documentLayout()->setPaintDevice(&resolution);
        const qreal margin = 2 / 2.54 * dpi;
        QTextFrameFormat frame = document.rootFrame()->frameFormat();
        frame.setMargin(margin);
        document.rootFrame()->setFrameFormat(frame);
        const QSizeF page = writer.pageLayout().paintRectPixels(int(dpi)).size();
        document.setPageSize(page);
        keepRowsWhole(document, page.height(), margin);
        printPages(document, writer, dpi, margin);
    } // the writer finishes the file here
    return bytes;
}
