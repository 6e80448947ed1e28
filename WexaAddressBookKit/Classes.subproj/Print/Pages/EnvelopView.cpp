#include "EnvelopView.h"

#include "WABKEnveloppe.h"
#include "platform/ui/Painting.h"

#include <QPainter>

#include <cmath>

EnvelopView::EnvelopView(const QSizeF &paper, std::unique_ptr<WABKEnveloppe> envelope, PaperPosition position)
    : m_paper(paper), m_envelope(std::move(envelope)), m_position(position)
{
}

EnvelopView::~EnvelopView() = default;

QPointF EnvelopView::envelopeOrigin(const QSizeF &paper, const QSizeF &envelope, PaperPosition position)
{
    switch (position) {
    // On a whole point of the sheet.
    case PaperPosition::Middle:
        return {std::trunc((paper.width() - envelope.width()) / 2), 0};
    case PaperPosition::Right:
        return {std::trunc(paper.width() - envelope.width()), 0};
    default:
        return {0, 0};
    }
}

QRectF EnvelopView::envelopeRect() const
{
    const QSizeF size = m_envelope->frame().size();
    return {envelopeOrigin(m_paper, size, m_position), size};
}

void EnvelopView::drawPage(QPainter &painter) const
{
    const QRectF at = envelopeRect();
    painter.save();
    painter.translate(at.topLeft());
    m_envelope->drawPage(painter);
    painter.restore();
    if (showMargins) {
        painter.save();
        painter.setPen(QPen(platform::namedLightGray(), 0.4));
        painter.drawRect(at);
        painter.restore();
    }
}
