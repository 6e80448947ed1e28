#include "WTKButtonCellBase.h"

#include "WTKWindowAdditions.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

WTKCellDrawContext WTKCellDrawContext::forWidget(const QWidget *widget)
{
    WTKCellDrawContext context;
    context.controlView = widget;
    context.controlEnabled = widget && widget->isEnabled();
    context.windowLooksActive = wtkWindowLooksActive(widget);
    return context;
}

bool wtkWindowLooksActive(const QWidget *widget)
{
    return WTKWindowAdditions::windowHasActiveAppearance(widget);
}

void wtkDrawImage(QPainter &painter, const QImage &image, const QRectF &target, qreal fraction)
{
    if (image.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    const qreal previous = painter.opacity();
    painter.setOpacity(previous * fraction);
    painter.drawImage(target, image);
    painter.setOpacity(previous);
}

void wtkDrawImageAt(QPainter &painter, const QImage &image, const QPointF &origin, qreal fraction)
{
    wtkDrawImage(painter, image, QRectF(origin, QSizeF(image.size())), fraction);
}

WTKButtonCellBase::WTKButtonCellBase()
    : m_font(systemFont(13))
{
}

WTKButtonCellBase::~WTKButtonCellBase() = default;

void WTKButtonCellBase::setState(int state)
{
    if (state == WTKMixedState)
        m_state = m_allowsMixedState ? WTKMixedState : WTKOnState;
    else
        m_state = state == WTKOffState ? WTKOffState : WTKOnState;
}

int WTKButtonCellBase::nextState() const
{
    if (m_state == WTKOffState)
        return WTKOnState;
    if (m_state == WTKOnState && m_allowsMixedState)
        return WTKMixedState;
    return WTKOffState;
}

void WTKButtonCellBase::setControlSize(WTKControlSize size, const QWidget *)
{
    m_controlSize = size;
}

QFont WTKButtonCellBase::systemFont(qreal points, bool bold)
{
    // Sizes are in the toolkit's points, one point to a pixel, so title
    // widths match the thresholds the cells compare them with.
    QFont font = QApplication::font();
    font.setPixelSize(qRound(points));
    font.setBold(bold);
    return font;
}
