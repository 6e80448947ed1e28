#include "WABCreditsView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

WABCreditsView::WABCreditsView(QWidget *parent)
    : QWidget(parent)
{
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &WABCreditsView::step);
}

QImage WABCreditsView::creditsImage(const QString &html, int width)
{
    if (html.trimmed().isEmpty() || width <= 0)
        return {};
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(width);
    const QSizeF size = document.size();
    QImage image(width + 10, int(std::ceil(size.height())) + 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, QColor(40, 40, 40));
    document.documentLayout()->draw(&painter, context);
    return image;
}

void WABCreditsView::setCredits(const QString &html)
{
    m_html = html;
    m_image = creditsImage(html, width() - 10);
    update();
}

void WABCreditsView::setScrollOffset(int offset)
{
    const int period = m_image.height() + height();
    m_offset = period > 0 ? offset % period : 0;
    update();
}

void WABCreditsView::step()
{
    setScrollOffset(m_offset + 1);
}

void WABCreditsView::setScrolling(bool on)
{
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

void WABCreditsView::paintEvent(QPaintEvent *)
{
    // The credits come in at the bottom edge and leave at the top, fading
    // out at both edges over whatever lies behind the view.
    QImage layer(size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.drawImage(QPoint(5, height() - m_offset), m_image);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, height());
        const qreal edge = height() > 0 ? qMin(0.2, 18.0 / height()) : 0;
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(edge, Qt::black);
        fade.setColorAt(1 - edge, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        painter.fillRect(layer.rect(), fade);
    }
    QPainter(this).drawImage(0, 0, layer);
}

void WABCreditsView::resizeEvent(QResizeEvent *)
{
    m_image = creditsImage(m_html, width() - 10);
}

void WABCreditsView::showEvent(QShowEvent *)
{
    setScrolling(true);
}

void WABCreditsView::hideEvent(QHideEvent *)
{
    setScrolling(false);
}
