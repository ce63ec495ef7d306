#pragma once

#include "report/ReviewReport.h"

#include <QByteArray>

// The report page as an A4 PDF document, laid out by Qt's text document. Needs a QGuiApplication; any one
// thread at a time.
QByteArray reviewReportPdf(const ReviewReport &report);
