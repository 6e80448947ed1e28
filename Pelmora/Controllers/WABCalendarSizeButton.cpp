#include "WABCalendarSizeButton.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace WABCalendarSizeButton {

namespace {

// A small or a big calendar square.
QIcon icon(int size)
{
    QImage image(16, 17, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(245, 245, 245));
    const QRectF square = size == 1 ? QRectF(2.5, 3.5, 11, 11) : QRectF(4.5, 5.5, 7, 7);
    painter.drawRect(square);
    painter.fillRect(QRectF(square.left(), square.top(), square.width(), 2.5), QColor(200, 60, 50));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

QToolButton *create(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->resize(16, 17);
    return button;
}

void update(QToolButton *button, int size, const QString &toolTip)
{
    if (!button)
        return;
    button->setToolTip(toolTip);
    button->setIcon(icon(size));
    button->setProperty("calendarSize", size);
}

} // namespace WABCalendarSizeButton
