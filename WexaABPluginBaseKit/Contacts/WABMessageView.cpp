#include "WABMessageView.h"

#include "WTKViewDrawing.h"

#include "platform/ui/PaletteColors.h"

#include "WABGroupLayout.h"

#include <QPainter>

// The message is drawn, not a label: it is also the view's accessible name,
// so that screen readers say it.
WABMessageView::WABMessageView(const QString &message, QWidget *parent) : QWidget(parent), m_message(message)
{
    setAccessibleName(message);
}

void WABMessageView::setMessageString(const QString &message)
{
    m_message = message;
    setAccessibleName(message);
    update();
}

void WABMessageView::setMessageImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect WABMessageView::textRect(const QSize &size, bool hasImage)
{
    const int h = size.height() / 2 + (hasImage ? 0 : 10);
    return WABGroupLayout::flipped(0, 0, size.width(), h, size.height());
}

QRect WABMessageView::imageRect(const QSize &size, const QSize &imageSize)
{
    return WABGroupLayout::flipped((size.width() - imageSize.width()) / 2, size.height() / 2, imageSize.width(),
                                   imageSize.height(), size.height());
}

void WABMessageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::backgroundFor(Qt::white, palette()));
    const bool hasImage = !m_image.isNull();
    if (!m_message.isEmpty()) {
        QFont font14 = font();
        font14.setPointSizeF(14);
        painter.setFont(font14);
        painter.setPen(wtkGrayColor());
        const QRect box = textRect(size(), hasImage);
        // The text hangs from the top of its box, which reaches up from the
        // bottom to the middle (ten points past it without a picture).
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(m_message, Qt::ElideMiddle, box.width()));
    }
    if (hasImage)
        painter.drawImage(imageRect(size(), m_image.size()), m_image);
}
