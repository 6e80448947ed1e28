#pragma once

#include "WEKPage.h"

#include <memory>

class WABKEnveloppe;

// The sheet an envelope is printed on: the paper, with the envelope placed
// at its top, against the left edge, in the middle or against the right
// edge (how the printer's feed takes it). With showMargins the envelope's
// outline is drawn.
class EnvelopView : public WEKPage
{
public:
    enum class PaperPosition { Left = 0, Middle = 1, Right = 2 };

    EnvelopView(const QSizeF &paper, std::unique_ptr<WABKEnveloppe> envelope, PaperPosition position);
    ~EnvelopView() override;

    QRectF frame() const override { return QRectF(QPointF(0, 0), m_paper); }
    void drawPage(QPainter &painter) const override;

    bool showMargins = false;
    const WABKEnveloppe &envelope() const { return *m_envelope; }
    // Where the envelope lies on the sheet.
    QRectF envelopeRect() const;
    static QPointF envelopeOrigin(const QSizeF &paper, const QSizeF &envelope, PaperPosition position);

private:
    QSizeF m_paper;
    std::unique_ptr<WABKEnveloppe> m_envelope;
    PaperPosition m_position;
};
