#include "WCLKPrintRendering.h"

#include "WBRKEventCalendarExtensions.h"

#include "WBRKEvent.h"
#include "WCLKCategoryController.h"
#include "WCLKDrawingStyle.h"
#include "WCLKPageWritingHeap.h"
#include "WCLKPrintPageSettings.h"
#include "WFKCalendar.h"
#include "WFKColorAdditions.h"
#include "WFKDateFormatter.h"
#include "platform/foundation/DebugFlag.h"
#include "platform/ui/Painting.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBoundaryFinder>

QRectF WCLKEnvelopeOutline(const QRectF &pageRect)
{
    return pageRect.adjusted(-1, -1, 1, 1);
}

void WCLKDrawEnvelopeOutline(QPainter &painter, const QRectF &pageRect)
{
    painter.save();
    painter.setPen(QPen(platform::namedLightGray(), 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(WCLKEnvelopeOutline(pageRect));
    painter.restore();
}

bool WCLKWritePdf(const QString &path, const QPageLayout &layout, int pageCount,
                  const std::function<void(int, QPainter &)> &drawPage, bool outline)
{
    const WCLKPageWritingHeap heap;
    QPdfWriter writer(path);
    writer.setResolution(72); // one point to a device unit
    QPageLayout full = layout;
    full.setMargins({});
    // The margins are drawn by us; the writer's own would shift the origin.
    if (!writer.setPageLayout(full))
        return false;
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRectF page = WCLKPageRect(layout);
    for (int index = 0; index < pageCount; ++index) {
        if (index > 0)
            writer.newPage();
        if (outline)
            WCLKDrawEnvelopeOutline(painter, page);
        painter.save();
        // Unclipped, as printAll() draws the pages on the printer: they keep
        // inside their rectangle. A clip would also be written out again at
        // every clip a page sets and undoes under it (each title cut to its
        // bar), on every page.
        painter.translate(page.topLeft());
        drawPage(index, painter);
        painter.restore();
    }
    return painter.end();
}

QFont WCLKPrintSystemFont(int size, bool bold)
{
    QFont font;
    font.setPixelSize(std::max(size, 1));
    font.setBold(bold);
    return font;
}

QString WCLKFittingByCharacters(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Grapheme by grapheme, so that a character made of several code units
    // stays whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (metrics.horizontalAdvance(text.left(end)) > width)
            break;
        fits = end;
    }
    return text.left(fits);
}

QColor WCLKPrintFillColor(const QColor &color)
{
    return WFKColorAdditions::highlightWithLevel(color, 0.7);
}

QPainterPath WCLKPrintRoundedPath(const QRectF &rect, WCLKPrintCorners corners, qreal radius)
{
    QPainterPath path;
    // Square all round: the rectangle itself, without the union of shapes
    // (timed events, most bars of a page).
    if (!corners) {
        path.addRect(rect);
        return path;
    }
    radius = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, radius, radius);
    const qreal halfWidth = rect.width() / 2, halfHeight = rect.height() / 2;
    const struct {
        WCLKPrintCorner corner;
        QRectF quarter;
    } quarters[] = {
        {WCLKPrintCorner::TopLeft, QRectF(rect.left(), rect.top(), halfWidth, halfHeight)},
        {WCLKPrintCorner::TopRight, QRectF(rect.left() + halfWidth, rect.top(), halfWidth, halfHeight)},
        {WCLKPrintCorner::BottomRight, QRectF(rect.left() + halfWidth, rect.top() + halfHeight, halfWidth, halfHeight)},
        {WCLKPrintCorner::BottomLeft, QRectF(rect.left(), rect.top() + halfHeight, halfWidth, halfHeight)},
    };
    for (const auto &q : quarters) {
        if (corners.testFlag(q.corner))
            continue;
        QPainterPath square;
        square.addRect(q.quarter);
        path = path.united(square);
    }
    return path;
}

QPainterPath WCLKPrintBarPath(const QRectF &rect, bool roundLeft, bool roundRight, qreal radius)
{
    WCLKPrintCorners corners;
    if (roundLeft)
        corners |= WCLKPrintCorner::TopLeft | WCLKPrintCorner::BottomLeft;
    if (roundRight)
        corners |= WCLKPrintCorner::TopRight | WCLKPrintCorner::BottomRight;
    return WCLKPrintRoundedPath(rect, corners, radius);
}

QColor WCLKPrintStrokeColor(const QColor &color, qreal lightShadow)
{
    return WCLKDrawingStyle::isLightColor(color) ? WFKColorAdditions::shadowWithLevel(color, lightShadow) : color;
}

WCLKPrintedShape WCLKPrintedBoxShape(const QRectF &rect, bool closedStart, bool closedEnd)
{
    using C = WCLKPrintCorner;
    WCLKPrintedShape shape;
    shape.rect = rect;
    const qreal radius = 2;
    if (!closedStart) {
        if (closedEnd) {
            shape.fill = WCLKPrintRoundedPath(rect, C::BottomLeft | C::BottomRight, radius);
            shape.stroke = shape.fill;
        } else {
            // Running on above and below: the box's sides only.
            shape.fill.addRect(rect);
            shape.stroke.moveTo(rect.left(), rect.top());
            shape.stroke.lineTo(rect.left(), rect.bottom());
            shape.stroke.moveTo(rect.right() - 1, rect.top());
            shape.stroke.lineTo(rect.right() - 1, rect.bottom());
        }
        return shape;
    }
    if (closedEnd && rect.height() < 10) {
        // Too short for its text: drawn 10 points high, its title on one line.
        shape.rect.setHeight(10);
        shape.smallBox = true;
        shape.fill = WCLKPrintRoundedPath(shape.rect, C::TopLeft | C::TopRight | C::BottomRight | C::BottomLeft, radius);
    } else {
        WCLKPrintCorners corners = C::TopLeft | C::TopRight;
        if (closedEnd)
            corners |= C::BottomRight | C::BottomLeft;
        shape.fill = WCLKPrintRoundedPath(rect, corners, radius);
    }
    shape.stroke = shape.fill;
    return shape;
}

WCLKPrintedShape WCLKPrintedBarShape(const QRectF &rect, bool closedStart, bool closedEnd)
{
    using C = WCLKPrintCorner;
    WCLKPrintedShape shape;
    shape.rect = rect;
    const qreal radius = 2;
    if (!closedStart && !closedEnd) {
        // Running on at both ends: its top and bottom lines only.
        shape.fill.addRect(rect);
        shape.stroke.moveTo(rect.left(), rect.top() + 1);
        shape.stroke.lineTo(rect.right(), rect.top() + 1);
        shape.stroke.moveTo(rect.left(), rect.bottom());
        shape.stroke.lineTo(rect.right(), rect.bottom());
        return shape;
    }
    WCLKPrintCorners corners;
    if (closedStart)
        corners |= C::TopLeft | C::BottomLeft;
    if (closedEnd)
        corners |= C::TopRight | C::BottomRight;
    shape.fill = WCLKPrintRoundedPath(rect, corners, radius);
    shape.stroke = shape.fill;
    return shape;
}

void WCLKDrawPrintedShape(QPainter &painter, const WCLKPrintedShape &shape, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.fill, WCLKPrintFillColor(color));
    painter.strokePath(shape.stroke, QPen(WCLKPrintStrokeColor(color, shape.smallBox ? 0.8 : 0.3), 0.5));
    painter.restore();
}

QString WCLKPrintedBoxText(const WBRKEvent &event)
{
    // The time the box stands at in the grid: the current time zone's.
    return QStringLiteral("%1 - %2").arg(
        event.summary(),
        WBRKEventCalendarExtensions::printedStartTime(event, WBRKEventCalendarExtensions::PrintedTimeZone::Current));
}

void WCLKFramePrintedRectWhenDebugging(QPainter &painter, const QRectF &rect, WCLKPrintDebugFrame kind)
{
    if (!platform::isDebugEnabled())
        return;
    const QColor color = kind == WCLKPrintDebugFrame::Bar                ? QColor::fromRgbF(1, 0, 0)
                         : kind == WCLKPrintDebugFrame::ContinuedBarText ? QColor::fromRgbF(1, 1, 0)
                                                                          : QColor::fromRgbF(1, 0.5, 0);
    platform::frameRect(painter, rect, color);
}

QList<WCLKLegendEntry> WCLKPrintLegendEntries(const QList<WBRKEvent *> &events, const WCLKCategoryController *categories,
                                              bool noCategoryWhenAlone)
{
    QList<WCLKLegendEntry> entries;
    if (!categories)
        return entries;
    for (const WBRKEvent *event : events) {
        if (!event)
            continue;
        const QString id = event->primaryCategoryId();
        const QString name = id.isEmpty() ? QString() : categories->nameForCategoryId(id);
        if (name.isEmpty())
            continue;
        const WCLKLegendEntry entry{name, categories->colorForCategoryId(id)};
        if (!entries.contains(entry))
            entries.append(entry);
    }
    // The store's own "No Category" stands alone when no event of the page
    // has a category, also when the page has no events at all.
    if (entries.isEmpty() && noCategoryWhenAlone) {
        const QString name = categories->noneCategoryName();
        const QColor color = categories->noneCategoryColor();
        entries.append({name.isEmpty() ? QCoreApplication::translate("WCLKStrings", "No Category") : name,
                        color.isValid() ? color : QColor(Qt::gray)});
    }
    // By name as a plain "name" sort descriptor orders it: literally, so
    // capitals come before small letters.
    std::stable_sort(entries.begin(), entries.end(), [](const WCLKLegendEntry &a, const WCLKLegendEntry &b) {
        return a.name.compare(b.name, Qt::CaseSensitive) < 0;
    });
    return entries;
}

void WCLKDrawPrintLegend(QPainter &painter, const QRectF &rect, const QList<WCLKLegendEntry> &entries, int fontSize,
                         bool separatorBeforeFirst)
{
    if (entries.isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect);
    const QFont font = WCLKDrawingStyle::detailsFont(fontSize + 2);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal lineHeight = std::max<qreal>(metrics.height(), 9) + 2;
    // Each piece is a picture (none for the separator), a space, then its
    // text: " , " for the separator, " " and the name for a category.
    const QString separator = QStringLiteral("  , ");
    const QString comma = QStringLiteral("  ,");
    qreal x = rect.left(), y = rect.top();
    for (int i = 0; i < entries.size(); ++i) {
        const QString text = QStringLiteral("  ") + entries[i].name;
        const bool separated = i > 0 || separatorBeforeFirst;
        const qreal piece = (separated ? metrics.horizontalAdvance(separator) : 0) + 10 + metrics.horizontalAdvance(text);
        if (i > 0 && x + piece > rect.right()) {
            // Text wraps at its spaces: the line breaks after the
            // separator's comma, which ends the line when it fits there and
            // opens the next one otherwise; it is never lost.
            if (x + metrics.horizontalAdvance(comma) <= rect.right()) {
                painter.setPen(Qt::black);
                painter.drawText(QPointF(x, y + metrics.ascent()), comma);
                x = rect.left();
                y += lineHeight;
            } else {
                x = rect.left();
                y += lineHeight;
                painter.setPen(Qt::black);
                painter.drawText(QPointF(x, y + metrics.ascent()), separator.mid(2));
                x += metrics.horizontalAdvance(separator.mid(2));
            }
        } else if (separated) {
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x, y + metrics.ascent()), separator);
            x += metrics.horizontalAdvance(separator);
        }
        // A round 9-point swatch in the category's colour, on the text's middle.
        const QRectF swatch(x, y + (metrics.height() - 9) / 2, 9, 9);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(entries[i].color.darker(130), 0.5));
        painter.setBrush(entries[i].color);
        painter.drawEllipse(swatch);
        x += 10;
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x, y + metrics.ascent()), text);
        x += metrics.horizontalAdvance(text);
    }
    painter.restore();
}

QString WCLKPrintedDayText(const QDate &day, bool longStyle)
{
    if (!day.isValid())
        return {};
    const WFKDateFormatter *formatter = longStyle ? WFKDateFormatter::noTimeAndLongDateFormatter()
                                                  : WFKDateFormatter::noTimeAndShortDateFormatter();
    // Noon of the day in the zone the shared formatters write in: that day
    // whatever the zone's offset.
    return formatter->stringFromDate(QDateTime(day, QTime(12, 0), WFKCalendar::defaultTimeZone()));
}
