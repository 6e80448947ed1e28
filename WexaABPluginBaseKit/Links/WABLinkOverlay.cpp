#include "WABLinkOverlay.h"

#include "platform/ui/PaletteColors.h"

#include "WABLinkTableDrawing.h"

#include "WTKDropIndicatorView.h"

#include <QAbstractScrollArea>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

using namespace WABLinkTableDrawing;

QFont linkMessageFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(14);
    return font;
}

// Two interlocked chain links, leaning.
void drawChainLink(QPainter &painter, const QRectF &frame, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(frame.center());
    painter.rotate(-45);
    const qreal length = frame.width() * 0.62, thickness = frame.width() * 0.3;
    QPen pen(colour, frame.width() / 10.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal overlap = length * 0.28;
    painter.drawRoundedRect(QRectF(-length + overlap, -thickness / 2, length, thickness), thickness / 2,
                            thickness / 2);
    painter.drawRoundedRect(QRectF(-overlap, -thickness / 2, length, thickness), thickness / 2, thickness / 2);
    painter.restore();
}

} // namespace

WABLinkOverlay::WABLinkOverlay(QAbstractScrollArea *list)
    : m_list(list)
{
    Q_ASSERT(list);
}

WABLinkOverlay::~WABLinkOverlay() = default;

QImage WABLinkOverlay::linkImage(bool highlighted)
{
    QImage image(43, 43, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawChainLink(painter, QRectF(image.rect()).adjusted(2, 2, -2, -2),
                  highlighted ? QColor(Qt::white) : QColor(140, 140, 140));
    return image;
}

void WABLinkOverlay::startAnimating()
{
    QWidget *viewport = m_list->viewport();
    if (!m_indicatorView) {
        m_indicatorView = new WTKDropIndicatorView(viewport);
        m_indicatorView->resize(indicatorSide, indicatorSide);
        m_indicatorView->setRefImage(linkImage(false));
        m_indicatorView->setRefHImage(linkImage(true));
        m_indicatorView->hide();
    }
    if (viewport->height() > tallHeight) {
        m_indicatorView->setGeometry(indicatorRect(viewport->rect()));
        m_indicatorView->show();
        m_indicatorView->startAnimating();
    }
    m_isAnimating = true;
    viewport->update();
}

void WABLinkOverlay::stopAnimating()
{
    if (m_indicatorView) {
        m_indicatorView->stopAnimating();
        m_indicatorView->hide();
    }
    m_isAnimating = false;
    m_list->viewport()->update();
}

void WABLinkOverlay::placeIndicator()
{
    if (m_indicatorView && m_indicatorView->isAnimating())
        m_indicatorView->setGeometry(indicatorRect(m_list->viewport()->rect()));
}

void WABLinkOverlay::paint()
{
    QWidget *viewport = m_list->viewport();
    const QRect bounds = viewport->rect();
    const Plan p = plan(bounds, {.drawEmptyMessage = m_drawEmptyMessage,
                                 .drawNoSelectionMessage = m_drawNoSelectionMessage,
                                 .drawMultipleSelectionMessage = m_drawMultipleSelectionMessage,
                                 .isAnimating = m_isAnimating,
                                 .indicatorAnimating = m_indicatorView && m_indicatorView->isAnimating()});
    if (p.overlay == Overlay::None)
        return;

    QPainter painter(viewport);
    // The band's greys are those of a light palette; a dark one turns them dark.
    const QPalette &palette = viewport->palette();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, platform::backgroundFor(QColor(p.gradientTop, p.gradientTop, p.gradientTop), palette));
    gradient.setColorAt(1, platform::backgroundFor(QColor(p.gradientBottom, p.gradientBottom, p.gradientBottom), palette));
    painter.fillRect(bounds, gradient);

    if (p.dashedSquare) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(170, 170, 170), 2);
        pen.setDashPattern({15.0 / 2, 4.0 / 2}); // in pen widths
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(p.dropArea).adjusted(1, 1, -1, -1), 12, 12);
        painter.restore();
        const QImage link = linkImage(false);
        painter.drawImage(p.dropArea.x() + 10, p.dropArea.y() + 50 - link.height(), link);
    }

    const QString text = p.overlay == Overlay::Linkable ? m_linkableString : m_noLinkableString;
    if (text.isEmpty())
        return;
    painter.setFont(linkMessageFont());
    painter.setPen(p.whiteText ? QColor(Qt::white) : platform::textFor(QColor(128, 128, 128), palette));
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideMiddle, p.textRect.width());
    painter.drawText(p.textRect, Qt::AlignHCenter | Qt::AlignVCenter, shown);
}
