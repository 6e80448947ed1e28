#include "WABProjectMessageTextField.h"

#include <QPainter>

WABProjectMessageTextField::WABProjectMessageTextField(QWidget *parent) : QWidget(parent)
{
    QFont small = font();
    small.setPointSizeF(11);
    setFont(small);
}

void WABProjectMessageTextField::setText(const QString &text)
{
    m_text = text;
    update();
}

void WABProjectMessageTextField::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void WABProjectMessageTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect textRect = rect();
    if (!m_image.isNull()) {
        const QSize imageSize = m_image.size().scaled(height(), height(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, (height() - imageSize.height()) / 2), imageSize), m_image);
        textRect.setLeft(imageSize.width() + 4);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_text, Qt::ElideMiddle, textRect.width()));
}
