#include "WCLKEventCalendarMonthlyPrintView.h"

#include "WBRKEvent.h"
#include "WBRKEventCalendarExtensions.h"
#include "WFKCalendar.h"
#include "WCLKDrawingStyle.h"
#include "WCLKPrintRendering.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/LocalizedString.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

#include <algorithm>
#include <vector>

struct WCLKEventCalendarMonthlyPrintView::Private
{
    QRectF frame;
    WCLKMonthGrid grid;
    int fontSize = 8;
    int pageNumber = 0;
    int highlightedTag = -1;
    bool loaded = false;
    QDate today;
    const WCLKEventCalendarMonthlyPrintViewDataSource *dataSource = nullptr;
    QList<QPointer<WBRKEvent>> events;
    // The dates of each event as setEvents() read them, in the same order.
    QList<WBRKEventCalendarExtensions::EventTimes> times;
    WCLKMonthPrintLanes lanes;

    WCLKMonthPrintGeometry pageGeometry() const
    {
        WCLKMonthPrintGeometry g;
        g.width = frame.width();
        g.height = frame.height();
        // Until it is loaded from a data source the page has no week rows:
        // its title, band and weekday names only.
        g.rows = grid.cells.isEmpty() || !dataSource || !loaded ? 0 : grid.rows();
        g.hasBand = dataSource && (dataSource->showCategories() || dataSource->showCalendars());
        return g;
    }
    void updateToday()
    {
        const int cell = grid.cellOfDate(today, grid.cells.isEmpty() ? 0 : grid.rows());
        highlightedTag = cell >= 0 && grid.isDayOfMonth(cell) ? cell : -1;
    }
    void layOut()
    {
        if (grid.cells.isEmpty())
            return;
        const QTimeZone zone = WFKCalendar::defaultTimeZone();
        QList<WCLKMonthSpan> spans;
        spans.reserve(events.size());
        for (qsizetype i = 0; i < events.size(); ++i) {
            WBRKEvent *event = events[i].data();
            if (!event)
                continue;
            const auto days = WBRKEventCalendarExtensions::eventDays(times[i], zone);
            spans.append({event, days.startDay, days.endDay, !times[i].allDay && days.endMinutes == 0});
        }
        const WCLKMonthPrintGeometry g = pageGeometry();
        lanes = WCLKLayMonthPrintLanes(spans, grid, g.rows, g.lanesThatFit());
    }
    void drawSmallCalendar(QPainter &painter, const QRectF &rect, const QDate &month, bool main) const;
};

WCLKEventCalendarMonthlyPrintView::WCLKEventCalendarMonthlyPrintView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    d->frame = frame;
    setGeometry(frame.toRect());
}

WCLKEventCalendarMonthlyPrintView::~WCLKEventCalendarMonthlyPrintView() = default;

void WCLKEventCalendarMonthlyPrintView::setCalendarDate(const QDate &date, int firstWeekday)
{
    d->grid = WCLKMonthGridFor(date, firstWeekday);
    d->updateToday();
    d->layOut();
    update();
}

const WCLKMonthGrid &WCLKEventCalendarMonthlyPrintView::grid() const
{
    return d->grid;
}

void WCLKEventCalendarMonthlyPrintView::setFontSize(int points)
{
    d->fontSize = points;
}

int WCLKEventCalendarMonthlyPrintView::fontSize() const
{
    return d->fontSize;
}

void WCLKEventCalendarMonthlyPrintView::setDataSource(const WCLKEventCalendarMonthlyPrintViewDataSource *dataSource)
{
    d->dataSource = dataSource;
    d->layOut(); // the band changes the rows' height, and so the lanes that fit
}

void WCLKEventCalendarMonthlyPrintView::setPageNumber(int number)
{
    d->pageNumber = number;
}

void WCLKEventCalendarMonthlyPrintView::setToday(const QDate &today)
{
    d->today = today;
    d->updateToday();
}

void WCLKEventCalendarMonthlyPrintView::reloadMonthlyView()
{
    if (!d->dataSource) {
        qWarning("*** Error in WCLKEventCalendarMonthlyPrintView, no data source provided ***");
        return;
    }
    d->loaded = true;
    d->updateToday();
    d->layOut();
    update();
}

void WCLKEventCalendarMonthlyPrintView::setEvents(const QList<WBRKEvent *> &events)
{
    // Each record is read once, and the order compares plain numbers.
    using namespace WBRKEventCalendarExtensions;
    struct Entry
    {
        MonthOrderKey key;
        WBRKEvent *event;
        EventTimes times;
    };
    std::vector<Entry> sorted;
    sorted.reserve(std::size_t(events.size()));
    for (WBRKEvent *event : events) {
        if (!event)
            continue;
        EventTimes times = eventTimes(*event);
        sorted.push_back({monthOrderKey(times), event, std::move(times)});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry &a, const Entry &b) { return monthOrderBefore(a.key, b.key); });
    d->events.clear();
    d->times.clear();
    d->events.reserve(qsizetype(sorted.size()));
    d->times.reserve(qsizetype(sorted.size()));
    for (Entry &entry : sorted) {
        d->events.append(entry.event);
        d->times.append(std::move(entry.times));
    }
    d->layOut();
}

QList<WBRKEvent *> WCLKEventCalendarMonthlyPrintView::events() const
{
    QList<WBRKEvent *> result;
    for (const QPointer<WBRKEvent> &event : d->events) {
        if (event)
            result.append(event.data());
    }
    return result;
}

QRectF WCLKEventCalendarMonthlyPrintView::pageFrame() const
{
    return d->frame;
}

WCLKMonthPrintGeometry WCLKEventCalendarMonthlyPrintView::pageGeometry() const
{
    return d->pageGeometry();
}

const WCLKMonthPrintLanes &WCLKEventCalendarMonthlyPrintView::lanes() const
{
    return d->lanes;
}

int WCLKEventCalendarMonthlyPrintView::rows() const
{
    return d->pageGeometry().rows;
}

int WCLKEventCalendarMonthlyPrintView::highlightedTag() const
{
    return d->highlightedTag;
}

void WCLKEventCalendarMonthlyPrintView::Private::drawSmallCalendar(QPainter &painter, const QRectF &rect,
                                                                   const QDate &anyDay, bool main) const
{
    const WCLKMonthGrid small = WCLKMonthGridFor(anyDay, grid.firstWeekday);
    const qreal X = rect.x(), Y = rect.y();
    const int L = small.location, N = small.location + small.length;
    const bool six = N > 35;
    painter.setFont(WCLKDrawingStyle::detailsFont(8, true));
    painter.setPen(Qt::black);
    // The full month name ("MMMM") of the month's last day.
    const QDate lastDay = small.month.addDays(small.length - 1);
    painter.drawText(QRectF(X + 3, Y, 90, 12), Qt::AlignHCenter | Qt::AlignTop,
                     WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(
                         QDateTime(lastDay, QTime(12, 0), WFKCalendar::defaultTimeZone())));
    // The month's days as one shape: the first week from the 1st, the full
    // weeks, the last week up to the last day.
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addRoundedRect(QRectF(X + 3 + 12 * L, Y + 15, 84 - 12 * L, 22), 5, 5);
    shape.addRoundedRect(QRectF(X + 3, Y + 27, 84, six ? 48 : 36), 5, 5);
    shape.addRoundedRect(QRectF(X + 3, six ? Y + 65 : Y + 53, six ? 84 - 12 * (42 - N) : 84 - 12 * (35 - N), 22), 5, 5);
    painter.fillPath(shape.simplified(), main ? QColor(Qt::black) : QColor::fromRgbF(232 / 255.0, 232 / 255.0, 232 / 255.0));
    painter.setFont(WCLKDrawingStyle::detailsFont(6, main));
    painter.setPen(main ? Qt::white : Qt::black);
    for (int t = L; t < N; ++t) {
        painter.drawText(QRectF(X + 3 + 12 * (t % 7), Y + 17 + 12 * (t / 7), 12, 12), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(small.cells[t].day()));
    }
}

void WCLKEventCalendarMonthlyPrintView::drawPage(QPainter &painter) const
{
    const WCLKMonthPrintGeometry g = d->pageGeometry();
    const qreal W = g.width, H = g.height;
    const qreal colW = g.columnWidth(), gridTop = g.gridTop(), rowH = g.rowHeight();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, W, H), Qt::white);

    // Title, and the page number at the other end of the title band. Texts
    // are written from the top of their rectangles, as the paper has them.
    const QString title = d->dataSource ? d->dataSource->monthTitleForCalendarView(*this) : QString();
    painter.setFont(WCLKDrawingStyle::detailsFont(18, true));
    painter.setPen(title.isEmpty() ? QColor::fromRgbF(0.5, 0.5, 0.5) : QColor(Qt::black));
    painter.drawText(QRectF(0, 1, W, 28), Qt::AlignLeft | Qt::AlignTop,
                     title.isEmpty() ? platform::localizedString(QStringLiteral("No Title"), QStringLiteral("WCLKStrings"))
                                     : title);
    if (d->dataSource && d->dataSource->displayPageNumber() && d->pageNumber > 0) {
        painter.setFont(WCLKDrawingStyle::detailsFont(d->fontSize + 2));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 1, W, 28), Qt::AlignRight | Qt::AlignVCenter, QString::number(d->pageNumber));
    }
    if (d->dataSource && d->dataSource->showCalendars() && d->grid.month.isValid()) {
        d->drawSmallCalendar(painter, QRectF(W - 270, 28, 90, 90), d->grid.month.addMonths(-1), false);
        d->drawSmallCalendar(painter, QRectF(W - 180, 28, 90, 90), d->grid.month, true);
        d->drawSmallCalendar(painter, QRectF(W - 90, 28, 90, 90), d->grid.month.addMonths(1), false);
    }

    if (d->dataSource && d->dataSource->showCategories()) {
        const bool calendars = d->dataSource->showCalendars();
        WCLKDrawPrintLegend(painter, QRectF(0, 28, calendars ? W - 270 : W, 90),
                            WCLKPrintLegendEntries(events(), d->dataSource->categoryController(), true), d->fontSize);
    }

    // Weekday names and the rules of the grid.
    painter.fillRect(QRectF(0, gridTop - 1, W, 1), Qt::black);
    painter.setFont(WCLKPrintSystemFont(d->fontSize));
    painter.setPen(Qt::black);
    for (int i = 0; i < 7; ++i) {
        const QString name = d->dataSource ? d->dataSource->calendarViewDayNameAtIndex(*this, i) : QString();
        painter.drawText(QRectF(i * colW - 1, 28 + g.band(), colW, 12), Qt::AlignHCenter | Qt::AlignTop, name);
    }
    const int rows = g.rows;
    if (rows <= 0) {
        painter.restore();
        return;
    }
    for (int i = 0; i < 7; ++i)
        painter.fillRect(QRectF(i * colW, gridTop, 1, H - gridTop), Qt::black);
    painter.fillRect(QRectF(W - 1, gridTop, 1, H - gridTop), Qt::black);
    for (int r = 1; r < rows; ++r)
        painter.fillRect(QRectF(0, gridTop + r * rowH - 1, W, 1), Qt::black);
    painter.fillRect(QRectF(0, H - 1, W, 1), Qt::black);

    // Days: today's shading, the day numbers, grey outside the month.
    painter.setFont(WCLKDrawingStyle::detailsFont(10));
    for (int t = 0; t < rows * 7; ++t) {
        const qreal x = (t % 7) * colW, y = gridTop + (t / 7) * rowH;
        if (t == d->highlightedTag) {
            painter.fillRect(QRectF(x + 1, y, colW - 2 + (t % 7 == 6 ? g.rest() : 0), rowH - 1),
                             QColor::fromRgbF(242 / 255.0, 242 / 255.0, 242 / 255.0));
        }
        painter.setPen(d->grid.isDayOfMonth(t) ? QColor(Qt::black) : QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0));
        painter.drawText(QRectF(x, y, colW, 12), Qt::AlignHCenter | Qt::AlignTop, QString::number(d->grid.cells[t].day()));
    }

    // Event bars, lane by lane, as far as the rows hold them.
    const WCLKDrawContext context{d->dataSource ? d->dataSource->categoryController() : nullptr, false, true};
    const QFont barFont = WCLKPrintSystemFont(d->fontSize);
    const QFontMetricsF barMetrics(barFont);
    const bool withTimes = WCLKDrawingStyle::boolDefault("WCLKShowTimeInMonthView");
    const int shown = std::min<int>(g.lanesThatFit(), int(d->lanes.layout.lanes.size()));
    for (int lane = 0; lane < shown; ++lane) {
        for (const WCLKEventMonthNode *node = d->lanes.layout.lanes[lane].get(); node; node = node->next()) {
            const WBRKEvent *event = node->eventData();
            if (!event)
                continue;
            const QColor color = WBRKEventCalendarExtensions::eventColor(*event, context);
            const QString text = WBRKEventCalendarExtensions::printedMonthTitle(*event, withTimes);
            for (const WCLKMonthPrintPiece &piece :
                 g.pieces(node->startNode(), node->endNode(), lane, node->startDrawMode(), node->endDrawMode())) {
                const QRectF bar = piece.rect.adjusted(0, 0, 0, -1);
                const bool roundStart = event->allDay() && piece.startMode == 0;
                const bool roundEnd = event->allDay() && piece.endMode == 2;
                painter.fillPath(WCLKPrintBarPath(bar, roundStart, roundEnd, 2), WCLKPrintFillColor(color));
                painter.setFont(barFont);
                painter.setPen(Qt::black);
                const QRectF textRect = WCLKMonthPrintTextRect(piece.rect, event->allDay(), d->fontSize);
                WCLKFramePrintedRectWhenDebugging(painter, textRect, WCLKPrintDebugFrame::Text);
                // The title wraps by characters in a rectangle one line high:
                // the characters that fit, no clip of the bar around them (on
                // paper each clip is written out and undone).
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                                 WCLKFittingByCharacters(text, barMetrics, textRect.width()));
            }
        }
    }

    // Cells that leave events out say how many.
    painter.setFont(WCLKDrawingStyle::detailsFont(std::max(6, d->fontSize)));
    painter.setPen(Qt::black);
    for (int t = 0; t < rows * 7 && t < int(d->lanes.hidden.size()); ++t) {
        const int hidden = d->lanes.hidden[std::size_t(t)];
        if (hidden <= 0)
            continue;
        const QRectF cell = g.cellRect(t);
        painter.drawText(QRectF(cell.x(), cell.y(), cell.width() - 3, 12), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("+%1").arg(hidden));
    }
    painter.restore();
}

void WCLKEventCalendarMonthlyPrintView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawPage(painter);
}
