#include "WCMKComPickerBackgroundView.h"

#include "WTKBarsArtwork.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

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

WCMKComPickerBackgroundView::ResizeStep WCMKComPickerBackgroundView::resizeStep(const QRect &frame,
    const QPoint &anchor, const QPoint &mouse, const QSize &minimum)
{
    ResizeStep step{frame, anchor};
    const int width = frame.width() + mouse.x() - anchor.x();
    const int height = frame.height() + mouse.y() - anchor.y();
    step.frame.setWidth(std::max(width, minimum.width()));
    step.frame.setHeight(std::max(height, minimum.height()));
    if (width >= minimum.width())
        step.anchor.setX(mouse.x());
    if (height >= minimum.height())
        step.anchor.setY(mouse.y());
    return step;
}

QRect WCMKComPickerBackgroundView::resizeMarkRect(const QSize &size)
{
    return QRect(size.width() - 17, size.height() - 17, 15, 15);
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
    // The title bar along the top.
    WTKBarsArtwork::drawQuickTitlebar(painter, QRectF(rect()));
    // The resize mark, 2 points in from the bottom and 2 from the right.
    painter.drawImage(resizeMarkRect(size()), wtkSkin("resizeIndicator.tiff"));
}

void WCMKComPickerBackgroundView::mousePressEvent(QMouseEvent *event)
{
    m_drag = dragForPress(event->position().toPoint(), size());
    m_frame = geometry();
    m_anchor = event->globalPosition().toPoint();
    m_grab = m_anchor - pos();
}

void WCMKComPickerBackgroundView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint mouse = event->globalPosition().toPoint();
    if (m_drag == Drag::Move) {
        const QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen();
        move(movedOrigin(mouse, m_grab, on ? on->geometry() : QRect()));
    } else if (m_drag == Drag::Resize) {
        const ResizeStep step = resizeStep(m_frame, m_anchor, mouse, minimumSize());
        m_frame = step.frame;
        m_anchor = step.anchor;
        setGeometry(m_frame);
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
