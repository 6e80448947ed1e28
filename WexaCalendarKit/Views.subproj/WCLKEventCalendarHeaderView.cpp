#include "WCLKEventCalendarHeaderView.h"

#include "WCLKDayGridGeometry.h"
#include "WCLKDrawingStyle.h"
#include "WCLKEventMetalTextField.h"
#include "WCLKPeriodButtons.h"

#include <QMouseEvent>
#include <QPainter>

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

void WCLKEventCalendarHeaderView::resizeEvent(QResizeEvent *)
{
    m_buttons->place(width());
}

void WCLKEventCalendarHeaderView::setFlatMode(bool flat)
{
    m_mode = flat ? Mode::Flat : Mode::Normal;
    m_buttons->setVisible(flat);
    if (flat && m_title.isEmpty())
        m_title = QStringLiteral("Header View");
}

void WCLKEventCalendarHeaderView::setHighlightedColor(const QColor &color)
{
    m_highlightedColor = color;
}

void WCLKEventCalendarHeaderView::setHUDMode(bool hud)
{
    if (!hud)
        return;
    m_mode = Mode::HUD;
    m_buttons->setVisible(false);
}

void WCLKEventCalendarHeaderView::setNumberOfDays(int n)
{
    n = std::max(0, n);
    while (m_dayTitles.size() < n)
        m_dayTitles.append(QString());
    while (m_dayTitles.size() > n)
        m_dayTitles.removeFirst();
}

void WCLKEventCalendarHeaderView::setDayTitle(const QString &title, int column)
{
    if (column >= 0 && column < m_dayTitles.size() && !title.isNull())
        m_dayTitles[column] = title;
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
    const bool hud = m_mode == Mode::HUD;
    const WCLKDayGridGeometry geometry = WCLKDayGridGeometry::forWidth(w, m_scrollerWidth, numberOfDays());
    const qreal c = geometry.columnWidth();
    const qreal rowTop = flat ? h - kDayRowHeight : 0;
    const qreal rowHeight = flat ? kDayRowHeight : h;
    const QColor text = hud ? QColor(Qt::white) : QColor(Qt::darkGray);
    if (flat) {
        p.fillRect(QRectF(0, 0, w, 1), Qt::darkGray);
        QLinearGradient gradient(0, 1, 0, h - kDayRowHeight);
        gradient.setColorAt(0, QColor::fromRgbF(0.918, 0.918, 0.918));
        gradient.setColorAt(1, QColor::fromRgbF(0.839, 0.839, 0.839));
        p.fillRect(QRectF(0, 1, w, h - kDayRowHeight), gradient);
        p.fillRect(QRectF(0, h - 23, w, 1), QColor::fromRgbF(0.523, 0.523, 0.523));
        // The title field's frame: 12 points in, 4 down, 22 high.
        WCLKEventMetalTextField::draw(p, QRectF(12, 4, w - 24, 22), m_title);
    } else {
        p.fillRect(rect(), hud ? QColor(40, 40, 40, 200) : QColor(245, 245, 245));
        p.fillRect(QRectF(0, 0, w, 1), hud ? QColor(90, 90, 90) : QColor(190, 190, 190));
        p.fillRect(QRectF(0, h - 1, w, 1), hud ? QColor(90, 90, 90) : QColor(190, 190, 190));
    }
    for (int i = 0; i < numberOfDays(); ++i) {
        const QRectF r(geometry.originX() + i * c, rowTop, c, rowHeight);
        const bool today = i == m_highlightedIndex;
        QFont font = WCLKDrawingStyle::detailsFont(11, today || (flat && i == m_selectedColumn));
        if (flat)
            p.fillRect(r, today && m_highlightedColor.isValid() ? m_highlightedColor
                          : i == m_selectedColumn                  ? m_selectedColor
                                                                   : QColor(Qt::white));
        else if (today)
            p.fillRect(r.adjusted(0, 1, 0, -1), hud ? QColor(80, 80, 80) : QColor(220, 228, 238));
        p.setFont(font);
        p.setPen(today && !hud ? QColor(Qt::black) : text);
        p.drawText(r, Qt::AlignCenter, m_dayTitles[i]);
        p.fillRect(QRectF(r.right() - 1, rowTop, 1, rowHeight), hud ? QColor(90, 90, 90) : m_columnColor);
    }
    const QRectF ruler(0, rowTop, geometry.originX(), rowHeight);
    if (flat)
        p.fillRect(ruler, Qt::white);
    p.setFont(WCLKDrawingStyle::detailsFont(11));
    p.setPen(text);
    p.drawText(ruler, Qt::AlignCenter, m_year);
    p.fillRect(QRectF(geometry.originX() - 1, rowTop, 1, rowHeight), m_columnColor);
    if (flat) {
        p.fillRect(QRectF(w - m_scrollerWidth, rowTop, m_scrollerWidth, rowHeight), Qt::white);
        p.fillRect(QRectF(0, h - 1, w, 1), m_columnColor);
    }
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
