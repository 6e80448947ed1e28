#include "WTKMetalRollOverButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

int wtkMetalRollOverWidth(qreal iconWidth, qreal titleWidth, qreal maxLength)
{
    const int width = int(iconWidth + 16 + titleWidth);
    return width > maxLength ? int(maxLength) : width;
}

WTKMetalRollOverButton::WTKMetalRollOverButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(width(), 18);
}

WTKMetalRollOverButton::~WTKMetalRollOverButton() = default;

void WTKMetalRollOverButton::setMaxLength(qreal maxLength)
{
    m_cell.setMaxLength(maxLength);
}

void WTKMetalRollOverButton::setWithBold(bool bold)
{
    m_cell.setWithBold(bold);
}

void WTKMetalRollOverButton::setTitle(const QString &title)
{
    m_cell.setTitle(title);
    setText(title);
    _computeNewSize();
}

void WTKMetalRollOverButton::setImage(const QImage &image)
{
    m_cell.setNeedsDrawBackground(true);
    m_cell.setImage(image);
    _computeNewSize();
}

void WTKMetalRollOverButton::setAlternateImage(const QImage &image)
{
    m_cell.setAlternateImage(image);
    update();
}

void WTKMetalRollOverButton::setState(int state)
{
    m_cell.setState(state);
    update();
}

void WTKMetalRollOverButton::_computeNewSize()
{
    const qreal titleWidth = QFontMetricsF(m_cell.titleFont()).horizontalAdvance(m_cell.title());
    resize(wtkMetalRollOverWidth(m_cell.image().width(), titleWidth, m_cell.maxLength()), height());
    update();
}

void WTKMetalRollOverButton::paintEvent(QPaintEvent *)
{
    // Pressed while the mouse is held down inside: dragging out of the
    // button takes the pressed skin away, dragging back in shows it again.
    m_cell.setHighlighted(isDown());
    QPainter painter(this);
    m_cell.draw(painter, rect(), WTKCellDrawContext::forWidget(this));
}

void WTKMetalRollOverButton::enterEvent(QEnterEvent *event)
{
    m_cell.setRollOver(true);
    update();
    QAbstractButton::enterEvent(event);
}

void WTKMetalRollOverButton::leaveEvent(QEvent *event)
{
    m_cell.setRollOver(false);
    update();
    QAbstractButton::leaveEvent(event);
}

