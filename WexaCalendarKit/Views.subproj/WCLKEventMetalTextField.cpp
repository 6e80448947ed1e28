#include "WCLKEventMetalTextField.h"

#include "WTKShadowAdditions.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

WCLKEventMetalTextField::WCLKEventMetalTextField(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WCLKEventMetalTextField::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QFont WCLKEventMetalTextField::titleFont()
{
    // The bold system font of 13 points, in the toolkit's points (one to a
    // pixel) like every calendar font, so the text fits its 17-point line.
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QString WCLKEventMetalTextField::fittedText(const QString &text, qreal width)
{
    return QFontMetricsF(titleFont()).elidedText(text, Qt::ElideRight, std::max<qreal>(0, width));
}

void WCLKEventMetalTextField::draw(QPainter &painter, const QRectF &bounds, const QString &text)
{
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const QString shown = fittedText(text, bounds.width());
    // The line is 17 points high; the text sits in its middle.
    const QRectF line(bounds.x(), bounds.y() + std::floor((17 - metrics.height()) * 0.5), bounds.width(),
                      metrics.height());
    painter.save();
    painter.setFont(font);
    WTKShadowAdditions::drawTextShadow(painter, line, Qt::AlignLeft | Qt::AlignVCenter, shown,
                                       WTKShadowAdditions::metalTextShadow());
    painter.setPen(QColor::fromRgbF(0.1, 0.1, 0.1, 0.9));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.restore();
}

QSize WCLKEventMetalTextField::sizeHint() const
{
    return QSize(int(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(m_text))) + 2, 17);
}

void WCLKEventMetalTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, rect(), m_text);
}
