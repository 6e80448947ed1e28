#include "WABRecordPrintGeometry.h"

#include <QCoreApplication>

namespace WABRecordPrintGeometry {

using WABKPrintGeometry::MarginUnit;

namespace {

const char *const kSides[] = {"left", "right", "top", "bottom"};

MarginUnit unitAt(const QVariantMap &values, const char *side)
{
    const int index = values.value(QString::fromLatin1(side) + QStringLiteral("Unit")).toInt();
    return index >= 0 && index <= 2 ? static_cast<MarginUnit>(index) : MarginUnit::Points;
}

} // namespace

TemplatePageProblem applyTemplatePage(const QVariantMap &values, WABKPrintGeometry::PrintInfo &info,
                                      const QList<WABKPrintGeometry::CustomPaper> &customPapers)
{
    TemplatePageProblem problem = TemplatePageProblem::None;
    const QString title = values.value(QStringLiteral("paperSize")).toString();
    std::optional<QPageSize> size;
    for (const auto &paper : WABKPrintGeometry::standardPapers())
        if (paper.title == title)
            size = WABKPrintGeometry::pageSizeForPaperName(paper.paperName);
    for (const auto &paper : customPapers)
        if (!size && paper.name == title)
            size = QPageSize(paper.size, QPageSize::Point, paper.name, QPageSize::ExactMatch);
    const QMarginsF kept = info.margins();
    if (size)
        info.layout.setPageSize(*size, QMarginsF());
    else if (!title.isEmpty())
        problem = TemplatePageProblem::UnknownPaper;
    info.layout.setOrientation(values.value(QStringLiteral("paperOrientationIsHorizontal"), true).toBool()
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape);
    info.horizontallyCentered = values.value(QStringLiteral("isHorizontallyCentered")).toBool();
    info.verticallyCentered = values.value(QStringLiteral("isVerticallyCentered")).toBool();

    double points[4];
    for (int i = 0; i < 4; ++i) {
        const QString key = QString::fromLatin1(kSides[i]) + QStringLiteral("Margin");
        points[i] = WABKPrintGeometry::convertMargin(values.value(key, 36.0).toDouble(), unitAt(values, kSides[i]),
                                                     MarginUnit::Points);
    }
    if (!info.setMargins(QMarginsF(points[0], points[2], points[1], points[3]))) {
        // The paper may have changed under the old margins: keep them only
        // where they still fit, else the paper's default.
        if (!info.setMargins(kept))
            info.setMargins(QMarginsF(36, 36, 36, 36));
        problem = TemplatePageProblem::MarginsDoNotFit;
    }
    return problem;
}

QVariantMap templatePageValues(const WABKPrintGeometry::PrintInfo &info, const QString &paperTitle,
                               const QList<MarginUnit> &units)
{
    QVariantMap values;
    values.insert(QStringLiteral("paperSize"), paperTitle);
    values.insert(QStringLiteral("paperOrientationIsHorizontal"),
                  info.layout.orientation() == QPageLayout::Portrait);
    values.insert(QStringLiteral("isHorizontallyCentered"), info.horizontallyCentered);
    values.insert(QStringLiteral("isVerticallyCentered"), info.verticallyCentered);
    const QMarginsF m = info.margins();
    const double points[4] = {m.left(), m.right(), m.top(), m.bottom()};
    for (int i = 0; i < 4; ++i) {
        const MarginUnit unit = units.value(i, MarginUnit::Points);
        values.insert(QString::fromLatin1(kSides[i]) + QStringLiteral("Margin"),
                      WABKPrintGeometry::convertMargin(points[i], MarginUnit::Points, unit));
        values.insert(QString::fromLatin1(kSides[i]) + QStringLiteral("Unit"), static_cast<int>(unit));
    }
    return values;
}

QList<QRectF> stackedPageFrames(const QList<int> &sectionPageCounts, const QSizeF &printableSize)
{
    QList<QRectF> frames;
    for (int count : sectionPageCounts)
        for (int i = 0; i < count; ++i)
            frames.append(QRectF(QPointF(0, frames.size() * printableSize.height()), printableSize));
    return frames;
}

QString reportPeriodTitle(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::All:
        return QCoreApplication::translate("PrintComStrings", "All");
    case ReportPeriod::Week:
        return QCoreApplication::translate("PrintComStrings", "Last 7 Days");
    case ReportPeriod::Month:
        return QCoreApplication::translate("PrintComStrings", "Last 30 Days");
    case ReportPeriod::Quarter:
        return QCoreApplication::translate("PrintComStrings", "Last 3 Months");
    case ReportPeriod::Year:
        return QCoreApplication::translate("PrintComStrings", "Last 12 Months");
    }
    return {};
}

bool isInReportPeriod(const QDateTime &date, ReportPeriod period, const QDateTime &now)
{
    if (period == ReportPeriod::All)
        return true;
    if (!date.isValid() || date > now)
        return false;
    QDateTime start;
    switch (period) {
    case ReportPeriod::Week:
        start = now.addDays(-7);
        break;
    case ReportPeriod::Month:
        start = now.addDays(-30);
        break;
    case ReportPeriod::Quarter:
        start = now.addMonths(-3);
        break;
    case ReportPeriod::Year:
    case ReportPeriod::All:
        start = now.addMonths(-12);
        break;
    }
    return date >= start;
}

} // namespace WABRecordPrintGeometry
