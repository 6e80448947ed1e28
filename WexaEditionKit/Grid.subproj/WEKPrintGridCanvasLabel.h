#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// One label of a label sheet: a text wrapped inside the label, optionally
// with an image at its left (at most a quarter of the label's width) and a
// dashed light-grey border. A plain object: the sheet draws it.
class WEKPrintGridCanvasLabel
{
public:
    WEKPrintGridCanvasLabel(const QString &string, const QRectF &frame, const QFont &font, const QColor &color,
                            qint64 alignment, const QImage &drawnImage, bool drawBorders);

    qreal width() const { return m_width; }
    void setWidth(qreal width) { m_width = width; }
    qreal height() const { return m_height; }
    void setHeight(qreal height) { m_height = height; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    QString displayString() const { return m_displayString; }
    void setDisplayString(const QString &string) { m_displayString = string; }
    QFont displayFont() const { return m_displayFont; }
    void setDisplayFont(const QFont &font) { m_displayFont = font; }
    QColor displayColor() const { return m_displayColor; }
    void setDisplayColor(const QColor &color) { m_displayColor = color; }
    qint64 textAlignement() const { return m_textAlignement; }
    void setTextAlignement(qint64 alignment) { m_textAlignement = alignment; }
    bool drawBorders() const { return m_drawBorders; }
    void setDrawBorders(bool draw) { m_drawBorders = draw; }
    QImage drawnImage() const { return m_drawnImage; }
    void setDrawnImage(const QImage &image) { m_drawnImage = image; }

    // Where the image and the text go inside the frame.
    QSizeF imageSize() const;
    QRectF textRect() const;

    void draw(QPainter &painter) const;

private:
    qreal m_width = 0;
    qreal m_height = 0;
    QRectF m_frame;
    QString m_displayString;
    QFont m_displayFont;
    QColor m_displayColor;
    qint64 m_textAlignement = 0;
    bool m_drawBorders = false;
    QImage m_drawnImage;
};
