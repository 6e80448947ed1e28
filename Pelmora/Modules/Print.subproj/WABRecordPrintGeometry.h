#pragma once

#include "WABKPrintGeometry.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

// The page decisions of the communication and project print windows and of
// the contact activity report, as plain functions.
namespace WABRecordPrintGeometry {

// Why the page of a template was not taken whole.
enum class TemplatePageProblem { None, UnknownPaper, MarginsDoNotFit };

// Sets info from the page attributes of a print template ("paperSize",
// "paperOrientationIsHorizontal" — YES is portrait —, the four margins in
// the unit of their "…Unit" index, the centring flags). A paper title that
// is neither standard nor one of customPapers keeps the current paper.
// Margins are checked as typed ones are: margins that leave no printable
// width or height are refused and the current margins kept.
TemplatePageProblem applyTemplatePage(const QVariantMap &values, WABKPrintGeometry::PrintInfo &info,
                                      const QList<WABKPrintGeometry::CustomPaper> &customPapers = {});

// The page attributes of info for a template, margins shown in the given
// units (left, right, top, bottom) and the paper under its title.
QVariantMap templatePageValues(const WABKPrintGeometry::PrintInfo &info, const QString &paperTitle,
                               const QList<WABKPrintGeometry::MarginUnit> &units);

// The report stacks every page of its sections one under the other, each
// the size of the printable area, so that each prints on a sheet of its
// own: the frames of the pages in order, sections given by page count.
QList<QRectF> stackedPageFrames(const QList<int> &sectionPageCounts, const QSizeF &printableSize);

// The periods of the report's section pop-ups, in their order: every
// record, or those dated within the last 7 days, 30 days, 3 months or
// 12 months up to now.
enum class ReportPeriod { All = 0, Week, Month, Quarter, Year };
QString reportPeriodTitle(ReportPeriod period);
inline constexpr int kReportPeriodCount = 5;
// Whether a record of that date falls in the period ending at now. A record
// without a date, or dated after now, is in "All" only.
bool isInReportPeriod(const QDateTime &date, ReportPeriod period, const QDateTime &now);

} // namespace WABRecordPrintGeometry
