#include "WCLKEventCalendarDailyPrintView.h"

#include "WBRKEvent.h"
#include "WBRKEventCalendarExtensions.h"
#include "WBRKStrings.h"
#include "WCLKDrawingStyle.h"
#include "WCLKMonthPrintLayout.h"
#include "WCLKPrintKeys.h"
#include "WCLKPrintRendering.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "platform/ui/Painting.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace {

// The font of a text that must stand whole in a width: the font itself, or
// a smaller size of it when the text would run past the width (and be cut
// at the page's edge).
QFont fontFitting(QFont font, const QString &text, qreal width)
{
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed > width && width > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * width / needed))));
    return font;
}

} // namespace

struct WCLKEventCalendarDailyPrintView::Private
{
    QRectF frame;
    Mode mode = Week;
    QList<QDate> dates;
    QString weekTitle;
    int fontSize = 8;
    int firstWeekday = 1;
    int pageNumber = 0;
    bool workHours = false;
    const WCLKEventCalendarDailyPrintViewDataSource *dataSource = nullptr;

    int days = 0;
    QString year;
    QStringList titles;
    int startHour = 8;
    int endHour = 19;
    WCLKDayColumns dayColumns;
    QList<QPointer<WBRKEvent>> events;
    WCLKHourGridColumns grid;
    WCLKLaneRoots<WCLKEventAllDayNode> strip;

    WCLKMonthGrid smallCalendar() const
    {
        return dates.isEmpty() ? WCLKMonthGrid{} : WCLKMonthGridFor(dates.last(), firstWeekday);
    }
    WCLKDailyPrintGeometry geometry() const
    {
        WCLKDailyPrintGeometry g;
        g.width = frame.width();
        g.height = frame.height();
        g.days = days;
        g.showCalendar = dataSource && dataSource->showCalendars();
        g.showLegend = dataSource && dataSource->showCategories();
        g.stripRows = int(strip.size());
        return g;
    }
    WCLKHourGridPrintScale scale() const
    {
        return {geometry().gridRect().height(), startHour, endHour, workHours};
    }
    void resetHeaderTitles(const WCLKEventCalendarDailyPrintView &view)
    {
        titles.clear();
        if (!dataSource)
            return;
        const WCLKDayTitleLength length = WCLKDayTitleLengthForHeader(frame.width(), days);
        for (int i = 0; i < days; ++i)
            titles.append(dataSource->dayTitle(view, i, length));
    }
    void layOut();
    void drawSmallCalendar(QPainter &painter, const QRectF &rect) const;
    void drawHeader(QPainter &painter, const QRectF &rect) const;
    void drawStrip(QPainter &painter, const QRectF &rect, const WCLKDrawContext &context) const;
    void drawGrid(QPainter &painter, const QRectF &rect, const WCLKDrawContext &context) const;
};

void WCLKEventCalendarDailyPrintView::Private::layOut()
{
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    QList<WCLKEventSpan> spans;
    for (const QPointer<WBRKEvent> &event : events) {
        if (event)
            spans.append(WCLKEventSpan::of(event.data(), zone));
    }
    strip = WCLKLayoutAllDayStrip(spans, dayColumns, WCLKHourGridPass::Full);
    // Paper shows the true length of short events: no minimum box height.
    grid = WCLKLayoutHourGrid(spans, dayColumns, WCLKHourGridPass::EndTime);
    // On paper only the first lane's boxes reach over the free lanes beside them.
    WCLKAdjustXSizeFactorForNodes(grid, WCLKWidenedLanes::FirstOnly);
}

WCLKEventCalendarDailyPrintView::WCLKEventCalendarDailyPrintView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    d->frame = frame;
    setGeometry(frame.toRect());
}

WCLKEventCalendarDailyPrintView::~WCLKEventCalendarDailyPrintView() = default;

void WCLKEventCalendarDailyPrintView::setMode(Mode mode) { d->mode = mode; }
WCLKEventCalendarDailyPrintView::Mode WCLKEventCalendarDailyPrintView::mode() const { return d->mode; }

void WCLKEventCalendarDailyPrintView::setWeekNumber(const QString &key, int firstWeekday)
{
    int week = 0, year = 0;
    if (key.size() == 5 || key.size() == 6) {
        week = key.chopped(4).toInt();
        year = key.right(4).toInt();
    }
    d->weekTitle = QCoreApplication::translate("WCLKStrings", "Week") + QStringLiteral(" %1 %2").arg(week).arg(year);
    d->dates.clear();
    const QDate first = WCLKDateOfWeekKey(key, firstWeekday);
    for (int i = 0; first.isValid() && i < 7; ++i)
        d->dates.append(first.addDays(i));
}

void WCLKEventCalendarDailyPrintView::setDate(const QDate &date)
{
    d->dates = date.isValid() ? QList<QDate>{date} : QList<QDate>{};
    update();
}

QList<QDate> WCLKEventCalendarDailyPrintView::dates() const { return d->dates; }
void WCLKEventCalendarDailyPrintView::setWeekTitle(const QString &title) { d->weekTitle = title; }
QString WCLKEventCalendarDailyPrintView::weekTitle() const { return d->weekTitle; }
void WCLKEventCalendarDailyPrintView::setFontSize(int points) { d->fontSize = points; }
int WCLKEventCalendarDailyPrintView::fontSize() const { return d->fontSize; }
void WCLKEventCalendarDailyPrintView::setFirstWeekday(int firstWeekday) { d->firstWeekday = firstWeekday; }
WCLKMonthGrid WCLKEventCalendarDailyPrintView::smallCalendar() const { return d->smallCalendar(); }
void WCLKEventCalendarDailyPrintView::setDataSource(const WCLKEventCalendarDailyPrintViewDataSource *dataSource)
{
    d->dataSource = dataSource;
}
void WCLKEventCalendarDailyPrintView::setPageNumber(int number) { d->pageNumber = number; }
void WCLKEventCalendarDailyPrintView::setUseWorkHours(bool workHours) { d->workHours = workHours; }

void WCLKEventCalendarDailyPrintView::reloadDailyView()
{
    if (!d->dataSource) {
        qWarning("*** Error in WCLKEventCalendarDailyPrintView, no data source provided ***");
        return;
    }
    d->days = std::max(0, d->dataSource->numberOfDaysForCalendarView(*this));
    d->dayColumns.setNumberOfDays(d->days);
    const QString year = d->dataSource->yearOfDaysForCalendarView(*this);
    if (year.isEmpty())
        return;
    d->year = year;
    for (int i = 0; i < d->days; ++i)
        d->dayColumns.setDayAsInt(d->dataSource->dayAsIntAtIndex(*this, i), i);
    d->resetHeaderTitles(*this);
    d->startHour = d->dataSource->startHourForCalendarView(*this);
    d->endHour = d->dataSource->endHourForCalendarView(*this);
    d->layOut();
    update();
}

void WCLKEventCalendarDailyPrintView::setEvents(const QList<WBRKEvent *> &events)
{
    d->events.clear();
    for (WBRKEvent *event : events) {
        if (event)
            d->events.append(event);
    }
    d->layOut();
}

QRectF WCLKEventCalendarDailyPrintView::pageFrame() const { return d->frame; }
WCLKDailyPrintGeometry WCLKEventCalendarDailyPrintView::pageGeometry() const { return d->geometry(); }
WCLKHourGridPrintScale WCLKEventCalendarDailyPrintView::gridScale() const { return d->scale(); }
QStringList WCLKEventCalendarDailyPrintView::dayTitles() const { return d->titles; }
QString WCLKEventCalendarDailyPrintView::year() const { return d->year; }
const WCLKHourGridColumns &WCLKEventCalendarDailyPrintView::hourGrid() const { return d->grid; }
const WCLKLaneRoots<WCLKEventAllDayNode> &WCLKEventCalendarDailyPrintView::allDayRows() const { return d->strip; }

void WCLKEventCalendarDailyPrintView::Private::drawSmallCalendar(QPainter &painter, const QRectF &rect) const
{
    if (dates.isEmpty())
        return;
    // The month of the period's last day; its weeks from the first weekday.
    const QDate shown = dates.last();
    const WCLKMonthGrid month = smallCalendar();
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // A month whose last day lies in the sixth row (cell 35 or later).
    const qreal b = month.rows() == 6 ? h - 18 : h - 30;
    painter.setFont(WCLKDrawingStyle::detailsFont(6, true));
    painter.setPen(Qt::black);
    // The month's name 3 points down, the background 12 points down (a month
    // of six rows makes it 12 points taller, downward, so the name and the
    // sixth row stay inside the calendar's square), each row 12 points.
    painter.drawText(QRectF(x + 3, y + 3, 90, 12), Qt::AlignHCenter | Qt::AlignTop,
                     WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(
                         QDateTime(shown, QTime(12, 0), WFKCalendar::defaultTimeZone())));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(232 / 255.0, 232 / 255.0, 232 / 255.0));
    painter.drawRoundedRect(QRectF(x + 3, y + 12, w - 6, b), 5, 5);

    // The page's days in black: its week row, or its day.
    QList<int> selected;
    for (const QDate &date : dates) {
        const int cell = month.cellOfDate(date, 6);
        if (cell >= 0)
            selected.append(cell);
    }
    painter.setBrush(Qt::black);
    if (!selected.isEmpty()) {
        const int row = selected.first() / 7;
        const int first = selected.first() % 7;
        const qreal width = mode == Week ? w - 6 - 12 * first : 12;
        painter.drawRoundedRect(QRectF(x + 3 + 12 * first, y + 11 + 12 * row, width, 12), 5, 5);
    }
    // Every cell shows its day, those of the adjacent months in grey.
    for (int cell = 0; cell < 42; ++cell) {
        const bool inMonth = month.isDayOfMonth(cell);
        const bool highlighted = selected.contains(cell) || (mode == Week && !selected.isEmpty() && cell / 7 == selected.first() / 7);
        painter.setFont(WCLKDrawingStyle::detailsFont(6, highlighted));
        painter.setPen(highlighted ? QColor(Qt::white) : inMonth ? QColor(Qt::black) : platform::namedGray());
        painter.drawText(QRectF(x + 3 + 12 * (cell % 7), y + 13 + 12 * (cell / 7), 12, 12), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(month.cells[cell].day()));
    }
}

void WCLKEventCalendarDailyPrintView::Private::drawHeader(QPainter &painter, const QRectF &rect) const
{
    // Titles and year are written from the top of the row, centred across.
    const WCLKDailyPrintColumns columns{rect.width(), days};
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), Qt::black);
    painter.setFont(WCLKPrintSystemFont(fontSize));
    painter.setPen(Qt::black);
    for (int i = 0; i < titles.size() && i < days; ++i) {
        const QRectF column = columns.columnRect(i, rect.height()).translated(rect.topLeft());
        painter.drawText(column, Qt::AlignHCenter | Qt::AlignTop, titles[i]);
    }
    painter.drawText(QRectF(rect.left(), rect.top(), columns.firstColumnX(), rect.height()), Qt::AlignHCenter | Qt::AlignTop,
                     year);
}

void WCLKEventCalendarDailyPrintView::Private::drawStrip(QPainter &painter, const QRectF &rect,
                                                         const WCLKDrawContext &context) const
{
    if (rect.height() < 9)
        return;
    const WCLKDailyPrintColumns columns{rect.width(), days};
    const qreal x0 = rect.left() + columns.firstColumnX(), c = columns.columnWidth();
    painter.fillRect(rect, Qt::white);
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), Qt::black);
    painter.fillRect(QRectF(rect.left(), rect.top(), 1, rect.height()), Qt::black);
    painter.fillRect(QRectF(rect.right() - 1, rect.top(), 1, rect.height()), Qt::black);
    painter.setFont(WCLKPrintSystemFont(fontSize));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(rect.left(), rect.top(), WCLKDailyPrintColumns::kLeftColumn, rect.height()), Qt::AlignCenter,
                     WBRKLocalizedString(QStringLiteral("allDay")));
    for (int i = 0; i < days; ++i)
        painter.fillRect(QRectF(x0 + i * c - 1, rect.top(), 1, rect.height()), Qt::black);
    // Row k (0 the top row) is 10 high with its bottom 12·(k + 1) below
    // the strip's top edge.
    for (std::size_t k = 0; k < strip.size(); ++k) {
        for (const WCLKEventAllDayNode *node = strip[k].get(); node; node = node->next()) {
            const WBRKEvent *event = node->eventData();
            if (!event)
                continue;
            const qint64 end = std::max(node->endNode(), node->startNode() + 1);
            const QRectF bar(x0 + node->startNode() * c, rect.top() + 12 * qreal(k) + 2, (end - node->startNode()) * c - 1, 10);
            WBRKEventCalendarExtensions::drawAllDayPrintInView(*event, painter, context, bar, node->startDrawMode(),
                                                               node->endDrawMode(), fontSize);
        }
    }
}

void WCLKEventCalendarDailyPrintView::Private::drawGrid(QPainter &painter, const QRectF &rect,
                                                        const WCLKDrawContext &context) const
{
    const WCLKDailyPrintColumns columns{rect.width(), days};
    WCLKHourGridPrintScale s = scale();
    s.height = rect.height();
    const qreal q = s.minutesScale();
    const qreal W = rect.width(), h = rect.height(), x0 = columns.firstColumnX(), c = columns.columnWidth();
    painter.save();
    painter.translate(rect.topLeft());
    painter.fillRect(QRectF(0, 0, W, h), Qt::black);
    painter.fillRect(QRectF(1, 0, W - 2, h - 1), Qt::white);
    if (!workHours) {
        // The hours outside the working day under a light veil, from the
        // first day column, W - 47 wide, but never over the grid's right
        // border: the columns' leftover points sit left of the first column,
        // so W - 47 would run past it.
        const QColor veil = QColor::fromRgbF(0.9, 0.9, 0.9, 0.5);
        const qreal veilWidth = std::min(W - 47, W - 1 - x0);
        painter.fillRect(QRectF(x0, 0, veilWidth, std::floor(startHour * 60 * q)), veil);
        painter.fillRect(QRectF(x0, std::floor(endHour * 60 * q), veilWidth, std::floor((24 - endHour) * 60 * q)), veil);
    }
    const QColor line = QColor::fromRgbF(0.85, 0.85, 0.85, 0.5);
    const QColor label = QColor::fromRgbF(1 / 3.0, 1 / 3.0, 1 / 3.0);
    const QList<WCLKHourGridPrintScale::HourLabel> hours = s.hourLabels();
    const QList<QRectF> labelRects = s.hourLabelRects(35);
    for (qsizetype i = 0; i < hours.size(); ++i) {
        const WCLKHourGridPrintScale::HourLabel &hour = hours[i];
        // W - 45 wide from the first day column, but not past the page's
        // edge, which paper does not clip.
        painter.fillRect(QRectF(x0, hour.y, std::min(W - 45, W - x0), 1), line);
        const QString time = WCLKDrawingStyle::shortTimeText(QTime(hour.hour, 0));
        // Clear of the grid's 1-point border on the left.
        const QRectF box = labelRects[i].adjusted(2, 0, 0, 0);
        painter.setFont(fontFitting(WCLKPrintSystemFont(fontSize, hour.hour >= startHour && hour.hour <= endHour), time, box.width()));
        painter.setPen(label);
        painter.drawText(box, Qt::AlignRight | Qt::AlignTop, time);
    }
    for (int i = 0; i < days; ++i)
        painter.fillRect(QRectF(x0 + i * c - 1, 0, 1, h), Qt::black);

    for (std::size_t column = 0; column < grid.size(); ++column) {
        const auto &lanes = grid[column];
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            for (const WCLKEventCalendarNode *node = lanes[lane].get(); node; node = node->next()) {
                const WBRKEvent *event = node->eventData();
                if (!event)
                    continue;
                const QRectF box = WCLKHourGridPrintBox(columns, s, int(column), int(lane), int(lanes.size()),
                                                        node->xsizefactor(), node->startNode(), node->endNode());
                if (box.height() <= 0 || box.width() <= 0)
                    continue;
                qint64 startMode = node->startDrawMode(), endMode = node->endDrawMode();
                // Cut to the working hours: it goes on above or below the grid.
                if (workHours && node->startNode() < startHour * 60)
                    startMode = WCLKDrawMode::OpenStart;
                if (workHours && node->endNode() > endHour * 60)
                    endMode = WCLKDrawMode::OpenEnd;
                WBRKEventCalendarExtensions::drawPrintInView(*event, painter, context, box, startMode, endMode, fontSize);
            }
        }
    }
    painter.restore();
}

void WCLKEventCalendarDailyPrintView::drawPage(QPainter &painter) const
{
    const WCLKDailyPrintGeometry g = d->geometry();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, g.width, g.height), Qt::white);

    QString title = d->weekTitle;
    const QString userTitle = d->dataSource ? d->dataSource->titleForCalendarView(*this) : QString();
    if (!userTitle.isEmpty())
        title += QStringLiteral(" - ") + userTitle;
    painter.setFont(WCLKDrawingStyle::detailsFont(18, true));
    painter.setPen(Qt::black);
    painter.drawText(g.titleRect(), Qt::AlignLeft | Qt::AlignTop, title);
    if (d->dataSource && d->dataSource->displayPageNumber() && d->pageNumber > 0) {
        painter.setFont(WCLKDrawingStyle::detailsFont(d->fontSize + 2));
        painter.drawText(g.titleRect().adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(d->pageNumber));
    }
    if (g.showCalendar)
        d->drawSmallCalendar(painter, g.calendarRect());
    const WCLKDrawContext context{d->dataSource ? d->dataSource->categoryController() : nullptr, false, true};
    if (g.showLegend) {
        QList<WBRKEvent *> events;
        for (const QPointer<WBRKEvent> &event : d->events) {
            if (event)
                events.append(event.data());
        }
        WCLKDrawPrintLegend(painter, g.legendRect(), WCLKPrintLegendEntries(events, context.categories, false),
                            d->fontSize, true);
    }
    d->drawHeader(painter, g.headerRect());
    d->drawStrip(painter, g.stripRect(), context);
    d->drawGrid(painter, g.gridRect(), context);
    painter.restore();
}

void WCLKEventCalendarDailyPrintView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawPage(painter);
}
