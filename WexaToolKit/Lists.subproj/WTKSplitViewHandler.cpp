#include "WTKSplitViewHandler.h"

#include "WTKViewDrawing.h"

#include "platform/ui/PaletteColors.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

WTKSplitViewHandler::WTKSplitViewHandler(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.x(), frame.y(), kWidth, frame.height());
    setCursor(Qt::SizeHorCursor);
}

void WTKSplitViewHandler::setMetalBackground(bool metal)
{
    m_hasMetal = metal;
    update();
}

void WTKSplitViewHandler::setHorizontal(bool horizontal)
{
    m_isHorizontal = horizontal;
    setCursor(horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    update();
}

void WTKSplitViewHandler::paintEvent(QPaintEvent *event)
{
    // Drawn in light greys, turned over in a dark palette as the header
    // cells beside it are.
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    const double H = height();
    // The grip is laid out from the bottom edge up.
    auto up = [H](double x, double y, double w, double h) { return QRectF(x, H - y - h, w, h); };
    if (m_hasMetal) {
        QLinearGradient gradient(0, H, 0, 0);
        gradient.setColorAt(0, QColor(135, 135, 135));
        gradient.setColorAt(1, QColor(237, 237, 237));
        painter.fillRect(rect(), gradient);
        painter.fillRect(up(event->rect().x(), 0, event->rect().width(), 1), QColor::fromRgbF(0.333, 0.333, 0.333));
    }
    const QColor light = QColor::fromRgbF(0.9, 0.9, 0.9);
    const QColor dark = wtkDarkGrayColor();
    if (m_isHorizontal) {
        for (double y : {5.0, 8.0, 11.0})
            painter.fillRect(up(4, y, 9, 1), light);
        for (double y : {6.0, 9.0, 12.0})
            painter.fillRect(up(4, y, 9, 1), dark);
    } else {
        for (double x : {4.0, 7.0, 10.0})
            painter.fillRect(up(x, 4, 1, 9), dark);
        for (double x : {5.0, 8.0, 11.0})
            painter.fillRect(up(x, 4, 1, 9), light);
    }
}
