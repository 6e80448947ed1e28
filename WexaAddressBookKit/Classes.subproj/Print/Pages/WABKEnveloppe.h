#pragma once

#include "WEKPage.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// One envelope: an optional sender block (with a picture at its left) and a
// recipient block, each text shrunk until it fits its block, turned by
// quarter turns. Rectangles are in points from the envelope's top left, in
// the unturned envelope.
class WABKEnveloppe : public WEKPage
{
public:
    explicit WABKEnveloppe(const QRectF &frame);

    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    QRectF enveloppeRect() const { return m_frame; }
    void setEnveloppeRect(const QRectF &rect) { setFrame(rect); }
    void drawPage(QPainter &painter) const override;

    QRectF senderRect = QRectF(30, 30, 10, 10);
    QRectF recipientRect = QRectF(10, 10, 10, 10);
    QString senderAddress;
    QString recipientAddress;
    bool drawsSender = false;
    bool drawsRecipient = false;
    bool drawsCadres = false;
    QFont senderFont;
    QFont recipientFont;
    QColor senderColor = Qt::black;
    QColor recipientColor = Qt::black;
    int rotateCount = 0;
    QImage image;

    // The largest size, not above the font's and not below 5, at which the
    // text fits in width x height once `reserved` is taken off the width.
    static qreal fittingPointSize(const QFont &font, const QString &text, qreal width, qreal height, qreal reserved);

private:
    QRectF m_frame;
};
