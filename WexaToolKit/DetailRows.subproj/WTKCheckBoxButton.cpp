#include "WTKCheckBoxButton.h"

#include "WTKDetailRowSupport.h"

#include <QMouseEvent>
#include <QPainter>

WTKCheckBoxButton::WTKCheckBoxButton(const QRect &frame, QWidget *parent)
    : QAbstractButton(parent)
{
    setGeometry(frame);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
}

void WTKCheckBoxButton::setReallyEnabled(bool flag)
{
    m_reallyEnabled = flag;
    QAbstractButton::setEnabled(flag);
}

void WTKCheckBoxButton::setEnabled(bool flag)
{
    if (flag == m_reallyEnabled)
        QAbstractButton::setEnabled(flag);
}

void WTKCheckBoxButton::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QAbstractButton::mousePressEvent(event);
}

void WTKCheckBoxButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QImage box = WTKDetailRows::image(isChecked() ? QStringLiteral("detailCheckBoxOn") : QStringLiteral("detailCheckBoxOff"));
    painter.drawImage(QPointF((width() - box.width()) / 2.0, (height() - box.height()) / 2.0), box);
}
