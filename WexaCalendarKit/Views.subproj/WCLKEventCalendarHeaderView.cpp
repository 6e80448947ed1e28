#include "WCLKEventCalendarHeaderView.h"

#include "WCLKDayGridGeometry.h"
#include "WCLKDrawingStyle.h"
#include "WCLKEventMetalTextField.h"
#include "WCLKPeriodButtons.h"
#include "WTKTableHeaderCell.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kDayRowHeight = 22;

} // namespace

WCLKEventCalendarHeaderView::WCLKEventCalendarHeaderView(QWidget *parent)
    : QWidget(parent)
    , m_buttons(new WCLKPeriodButtons(this))
{
    m_buttons->setVisible(false);
    connect(m_buttons, &WCLKPeriodButtons::previousActivated, this, &WCLKEventCalendarHeaderView::previousMonth);
    connect(m_buttons, &WCLKPeriodButtons::todayActivated, this, &WCLKEventCalendarHeaderView::todayActivated);
    connect(m_buttons, &WCLKPeriodButtons::nextActivated, this, &WCLKEventCalendarHeaderView::nextMonth);
}

WCLKEventCalendarHeaderView::~WCLKEventCalendarHeaderView() = default;

void WCLKEventCalendarHeaderView::resizeEvent(QResizeEvent *)
{
    m_buttons->place(width());
}

void WCLKEventCalendarHeaderView::setFlatMode(bool flat)
{
    m_mode = flat ? Mode::Flat : Mode::Normal;
    m_buttons->setVisible(flat);
    // The title line shows a placeholder until the owner names the days.
    if (flat)
        m_title = QStringLiteral("Header View");
}

void WCLKEventCalendarHeaderView::setHighlightedColor(const QColor &color)
{
    m_highlightedColor = color;
}

void WCLKEventCalendarHeaderView::setHUDMode(bool hud)
{
    if (hud)
        m_mode = Mode::HUD;
    for (WTKTableHeaderCell *cell : {m_yearCell.get(), m_scrollCell.get()})
        if (cell)
            cell->setHUDMode(hud);
    for (const auto &cell : m_dayCells)
        cell->setHUDMode(hud);
    if (m_mode == Mode::HUD)
        m_buttons->setVisible(false);
}

void WCLKEventCalendarHeaderView::setNumberOfDays(int n)
{
    if (!m_yearCell)
        m_yearCell = std::make_unique<WTKTableHeaderCell>();
    if (!m_scrollCell)
        m_scrollCell = std::make_unique<WTKTableHeaderCell>();
    n = std::max(0, n);
    while (int(m_dayCells.size()) < n) {
        auto cell = std::make_unique<WTKTableHeaderCell>(QString());
        cell->setAlignment(Qt::AlignCenter);
        if (m_mode == Mode::HUD)
            cell->setHUDMode(true);
        else
            cell->setWithTopLine(true);
        m_dayCells.push_back(std::move(cell));
    }
    if (int(m_dayCells.size()) > n)
        m_dayCells.erase(m_dayCells.begin(), m_dayCells.begin() + (m_dayCells.size() - n));
}

void WCLKEventCalendarHeaderView::setYearOfDays(const QString &year)
{
    if (m_yearCell && !year.isNull())
        m_yearCell->setTitle(year);
}

QString WCLKEventCalendarHeaderView::yearOfDays() const
{
    return m_yearCell ? m_yearCell->title() : QString();
}

void WCLKEventCalendarHeaderView::setDayTitle(const QString &title, int column)
{
    if (WTKTableHeaderCell *cell = dayCell(column); cell && !title.isNull())
        cell->setTitle(title);
}

QString WCLKEventCalendarHeaderView::dayTitle(int column) const
{
    const WTKTableHeaderCell *cell = dayCell(column);
    return cell ? cell->title() : QString();
}

WTKTableHeaderCell *WCLKEventCalendarHeaderView::dayCell(int column) const
{
    return column >= 0 && column < numberOfDays() ? m_dayCells[size_t(column)].get() : nullptr;
}

QFont WCLKEventCalendarHeaderView::flatTitleFont(bool bold)
{
    return WCLKDrawingStyle::detailsFont(11, bold, false);
}

qreal WCLKEventCalendarHeaderView::columnWidth() const
{
    return WCLKHeaderColumnWidth(width(), m_scrollerWidth, numberOfDays());
}

void WCLKEventCalendarHeaderView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal w = width(), h = height();
    const bool flat = m_mode == Mode::Flat;
    const WCLKDayGridGeometry geometry = WCLKDayGridGeometry::forWidth(w, m_scrollerWidth, numberOfDays());
    const qreal c = geometry.columnWidth();
    const qreal rowTop = flat ? h - kDayRowHeight : 0;
    const qreal rowHeight = flat ? kDayRowHeight : h;
    const QRectF ruler(0, rowTop, geometry.originX(), rowHeight);
    const QRectF scroller(w - m_scrollerWidth, rowTop, m_scrollerWidth, rowHeight);

    if (!flat) {
        // Normal and HUD modes: the cells draw themselves, today's highlighted.
        WTKTableHeaderCell::DrawContext context;
        context.view = this;
        for (int i = 0; i < numberOfDays(); ++i) {
            WTKTableHeaderCell::DrawContext cellContext = context;
            cellContext.pressed = i == m_highlightedIndex;
            m_dayCells[size_t(i)]->drawWithFrame(p, QRectF(geometry.originX() + i * c, rowTop, c, rowHeight), cellContext);
        }
        if (m_yearCell)
            m_yearCell->drawWithFrame(p, ruler, context);
        if (m_scrollCell)
            m_scrollCell->drawWithFrame(p, scroller, context);
        return;
    }

    p.fillRect(QRectF(0, 0, w, 1), platform::namedDarkGray());
    platform::fillVerticalGradient(p, QRectF(0, 1, w, h - kDayRowHeight), QColor::fromRgbF(0.918, 0.918, 0.918),
                                   QColor::fromRgbF(0.839, 0.839, 0.839));
    p.fillRect(QRectF(0, h - 23, w, 1), QColor::fromRgbF(0.523, 0.523, 0.523));
    // The title field's frame: 12 points in, 4 down, 22 high.
    WCLKEventMetalTextField::draw(p, QRectF(12, 4, w - 24, 22), m_title);

    // A title centred across its rectangle, moved down by half the room
    // its line leaves in the row.
    const auto drawTitle = [&p](const QRectF &r, const QString &text, bool bold, const QColor &color) {
        const QFont font = flatTitleFont(bold);
        const qreal down = std::floor((kDayRowHeight - QFontMetricsF(font).height()) / 2);
        p.setFont(font);
        p.setPen(color);
        p.drawText(r.translated(0, down), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    for (int i = 0; i < numberOfDays(); ++i) {
        const QRectF r(geometry.originX() + i * c, rowTop, c, rowHeight);
        // Today wins over the selected column.
        const bool today = i == m_highlightedIndex;
        const bool selected = !today && i == m_selectedColumn;
        p.fillRect(r, today && m_highlightedColor.isValid() ? m_highlightedColor
                      : selected                            ? m_selectedColor
                                                            : QColor(Qt::white));
        drawTitle(r, m_dayCells[size_t(i)]->title(), today || selected,
                  today ? QColor(Qt::black) : QColor(platform::namedDarkGray()));
        p.fillRect(QRectF(r.right() - 1, rowTop, 1, rowHeight), m_columnColor);
    }
    p.fillRect(ruler, Qt::white);
    drawTitle(ruler, yearOfDays(), false, platform::namedDarkGray());
    p.fillRect(QRectF(geometry.originX() - 1, rowTop, 1, rowHeight), m_columnColor);
    p.fillRect(scroller, Qt::white);
    p.fillRect(QRectF(0, h - 1, w, 1), m_columnColor);
    p.fillRect(QRectF(0, 0, w, 1), platform::namedDarkGray());
}

void WCLKEventCalendarHeaderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    if (m_mode == Mode::Flat && p.y() <= height() - kDayRowHeight)
        return;
    const int column = WCLKHeaderColumnAtPoint(p.x(), width(), m_scrollerWidth, numberOfDays());
    if (column >= 0)
        Q_EMIT doubleClickedColumn(column);
}
