#include "WCMKComPickerBackgroundView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

WCMKComPickerBackgroundView::WCMKComPickerBackgroundView(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(kMinimumSize);
}

WCMKComPickerBackgroundView::Drag WCMKComPickerBackgroundView::dragForPress(const QPoint &p, const QSize &size)
{
    if (QRect(size.width() - 16, size.height() - 16, 16, 16).contains(p))
        return Drag::Resize;
    if (QRect(0, size.height() - 16, size.width(), 16).contains(p) || QRect(0, 0, size.width(), 42).contains(p))
        return Drag::Move;
    return Drag::None;
}

QRect WCMKComPickerBackgroundView::resizedFrame(const QRect &start, const QPoint &offset, const QSize &minimum)
{
    return QRect(start.topLeft(), QSize(qMax(minimum.width(), start.width() + offset.x()),
                                        qMax(minimum.height(), start.height() + offset.y())));
}

QPoint WCMKComPickerBackgroundView::movedOrigin(const QPoint &mouse, const QPoint &grabOffset, const QRect &screen)
{
    QPoint origin = mouse - grabOffset;
    if (!screen.isNull() && origin.y() < screen.top())
        origin.setY(screen.top());
    return origin;
}

void WCMKComPickerBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, QColor::fromRgbF(0.12549f, 0.12549f, 0.12549f, 0.85f));
    // The title strip: a slightly lighter band with a hairline under it.
    painter.save();
    painter.setClipPath(shape);
    QLinearGradient title(0, 0, 0, kTitleHeight);
    title.setColorAt(0, QColor(90, 90, 90, 230));
    title.setColorAt(1, QColor(55, 55, 55, 230));
    painter.fillRect(QRect(0, 0, width(), kTitleHeight), title);
    painter.setPen(QColor(20, 20, 20));
    painter.drawLine(0, kTitleHeight, width(), kTitleHeight);
    painter.restore();
    // The resize mark: three diagonal strokes in the bottom-right corner.
    painter.setPen(QPen(QColor(170, 170, 170), 1));
    const int right = width() - 3;
    const int bottom = height() - 3;
    for (int i = 0; i < 3; ++i)
        painter.drawLine(right - 4 - 4 * i, bottom, right, bottom - 4 - 4 * i);
}

void WCMKComPickerBackgroundView::mousePressEvent(QMouseEvent *event)
{
    m_drag = dragForPress(event->position().toPoint(), size());
    m_startFrame = geometry();
    m_startMouse = event->globalPosition().toPoint();
    m_grab = m_startMouse - pos();
}

void WCMKComPickerBackgroundView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint mouse = event->globalPosition().toPoint();
    if (m_drag == Drag::Move) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        move(movedOrigin(mouse, m_grab, screen ? screen->availableGeometry() : QRect()));
    } else if (m_drag == Drag::Resize) {
        setGeometry(resizedFrame(m_startFrame, mouse - m_startMouse, kMinimumSize));
    }
}

void WCMKComPickerBackgroundView::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
}

void WCMKComPickerBackgroundView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        emit closeRequested();
    else
        QWidget::keyPressEvent(event);
}
