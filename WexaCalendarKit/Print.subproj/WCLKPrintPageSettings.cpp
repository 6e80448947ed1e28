#include "WCLKPrintPageSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace {

// Points per unit, in the order of WCLKMarginUnit.
constexpr std::array<double, 3> kPointsPerUnit = {1.0, 72.0 / 2.54, 72.0};

} // namespace

QString WCLKMarginUnitTitle(WCLKMarginUnit unit)
{
    switch (unit) {
    case WCLKMarginUnit::Points:
        return QStringLiteral("pts");
    case WCLKMarginUnit::Centimeters:
        return QStringLiteral("cm");
    case WCLKMarginUnit::Inches:
        return QStringLiteral("inches");
    }
    return {};
}

std::optional<WCLKMarginUnit> WCLKMarginUnitFromTitle(const QString &title)
{
    for (WCLKMarginUnit unit : {WCLKMarginUnit::Points, WCLKMarginUnit::Centimeters, WCLKMarginUnit::Inches}) {
        if (WCLKMarginUnitTitle(unit) == title)
            return unit;
    }
    return std::nullopt;
}

double WCLKConvertMargin(double value, WCLKMarginUnit from, WCLKMarginUnit to)
{
    return value * kPointsPerUnit[std::size_t(from)] / kPointsPerUnit[std::size_t(to)];
}

const QList<WCLKNamedPaper> &WCLKNamedPapers()
{
    static const QList<WCLKNamedPaper> papers = {
        {QStringLiteral("US Letter"), QStringLiteral("na-letter"), QPageSize::Letter},
        {QStringLiteral("US Legal"), QStringLiteral("na-legal"), QPageSize::Legal},
        {QStringLiteral("A4"), QStringLiteral("iso-a4"), QPageSize::A4},
        {QStringLiteral("A5"), QStringLiteral("iso-a5"), QPageSize::A5},
        {QStringLiteral("Folio"), QStringLiteral("folio"), QPageSize::Folio},
        {QStringLiteral("Ledger"), QStringLiteral("ledger"), QPageSize::Ledger},
        {QStringLiteral("Tabloid"), QStringLiteral("tabloid"), QPageSize::Tabloid},
        {QStringLiteral("Executive"), QStringLiteral("Executive"), QPageSize::Executive},
    };
    return papers;
}

std::optional<WCLKNamedPaper> WCLKPaperWithTitle(const QString &title)
{
    for (const WCLKNamedPaper &paper : WCLKNamedPapers()) {
        if (paper.title == title)
            return paper;
    }
    return std::nullopt;
}

std::optional<WCLKNamedPaper> WCLKPaperWithName(const QString &name)
{
    for (const WCLKNamedPaper &paper : WCLKNamedPapers()) {
        if (paper.name == name)
            return paper;
    }
    return std::nullopt;
}

QString WCLKPaperNameOfSize(const QPageSize &size)
{
    for (const WCLKNamedPaper &paper : WCLKNamedPapers()) {
        if (paper.sizeId == size.id())
            return paper.name;
    }
    return {};
}

QList<WCLKCustomPaper> WCLKReadCustomPapers()
{
    return WCLKReadCustomPapers(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                + QStringLiteral("/Pelmora/custompapers.json"));
}

QList<WCLKCustomPaper> WCLKReadCustomPapers(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject papers = QJsonDocument::fromJson(file.readAll()).object();
    QList<WCLKCustomPaper> result;
    for (auto it = papers.begin(); it != papers.end(); ++it) {
        const QJsonObject paper = it.value().toObject();
        const QSizeF size(paper.value(QLatin1String("width")).toDouble(), paper.value(QLatin1String("height")).toDouble());
        if (size.width() <= 0 || size.height() <= 0)
            continue; // not a paper we could lay a page on
        result.append({it.key(), size,
                       QMarginsF(paper.value(QLatin1String("left")).toDouble(),
                                 paper.value(QLatin1String("top")).toDouble(),
                                 paper.value(QLatin1String("right")).toDouble(),
                                 paper.value(QLatin1String("bottom")).toDouble())});
    }
    return result;
}

QString WCLKMarginFaultText(WCLKMarginFault fault)
{
    switch (fault) {
    case WCLKMarginFault::None:
        return {};
    case WCLKMarginFault::Negative:
        return QCoreApplication::translate("WCLKStrings", "Margins cannot be negative");
    case WCLKMarginFault::TooWide:
        return QCoreApplication::translate("WCLKStrings", "Margin sizes are bigger than the paper width");
    case WCLKMarginFault::TooHigh:
        return QCoreApplication::translate("WCLKStrings", "Margin sizes are bigger than the paper height");
    }
    return {};
}

WCLKMarginFault WCLKCheckMargins(const QSizeF &paper, const QMarginsF &margins)
{
    if (margins.left() < 0 || margins.right() < 0 || margins.top() < 0 || margins.bottom() < 0)
        return WCLKMarginFault::Negative;
    if (margins.left() + margins.right() >= paper.width())
        return WCLKMarginFault::TooWide;
    if (margins.top() + margins.bottom() >= paper.height())
        return WCLKMarginFault::TooHigh;
    return WCLKMarginFault::None;
}

namespace {

// A pair of opposite margins that leaves at least one point of page.
std::pair<qreal, qreal> clampedPair(qreal first, qreal second, qreal extent)
{
    first = std::max<qreal>(0, first);
    second = std::max<qreal>(0, second);
    const qreal room = std::max<qreal>(0, extent - 1);
    if (first + second > room && first + second > 0) {
        const qreal scale = room / (first + second);
        first *= scale;
        second *= scale;
    }
    return {first, second};
}

} // namespace

QMarginsF WCLKClampMargins(const QSizeF &paper, const QMarginsF &margins)
{
    const auto [left, right] = clampedPair(margins.left(), margins.right(), paper.width());
    const auto [top, bottom] = clampedPair(margins.top(), margins.bottom(), paper.height());
    return {left, top, right, bottom};
}

QSizeF WCLKPaperSize(const QPageLayout &layout)
{
    return layout.fullRect(QPageLayout::Point).size();
}

QRectF WCLKPageRect(const QPageLayout &layout)
{
    return layout.fullRect(QPageLayout::Point).marginsRemoved(layout.margins(QPageLayout::Point));
}

QRectF WCLKPrintedPageRect(const QPageLayout &layout, Qt::Orientations centred)
{
    QRectF page = WCLKPageRect(layout);
    const QSizeF paper = WCLKPaperSize(layout);
    if (centred & Qt::Horizontal)
        page.moveLeft((paper.width() - page.width()) / 2);
    if (centred & Qt::Vertical)
        page.moveTop((paper.height() - page.height()) / 2);
    return page;
}

int WCLKPageToShow(int requested, int count)
{
    return std::clamp(requested, 1, std::max(1, count));
}

int WCLKTypedPage(int typed, int count, bool firstWhenOutside)
{
    const int last = std::max(1, count);
    if (firstWhenOutside && (typed < 1 || typed > last))
        return 1;
    return std::clamp(typed, 1, last);
}

QPageLayout WCLKPageLayout(const QPageSize &size, QPageLayout::Orientation orientation, const QMarginsF &margins)
{
    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Point);
    WCLKApplyMargins(layout, margins);
    return layout;
}

WCLKMarginFault WCLKApplyMargins(QPageLayout &layout, const QMarginsF &margins)
{
    const WCLKMarginFault fault = WCLKCheckMargins(WCLKPaperSize(layout), margins);
    if (fault == WCLKMarginFault::None)
        layout.setMargins(margins);
    return fault;
}

int WCLKMarginSideIndex(Qt::Edge side)
{
    const auto found = std::find(WCLKMarginSides.begin(), WCLKMarginSides.end(), side);
    Q_ASSERT(found != WCLKMarginSides.end());
    return int(found - WCLKMarginSides.begin());
}

qreal WCLKMarginOnSide(const QMarginsF &margins, Qt::Edge side)
{
    switch (side) {
    case Qt::LeftEdge:
        return margins.left();
    case Qt::TopEdge:
        return margins.top();
    case Qt::RightEdge:
        return margins.right();
    case Qt::BottomEdge:
        return margins.bottom();
    }
    return 0;
}
