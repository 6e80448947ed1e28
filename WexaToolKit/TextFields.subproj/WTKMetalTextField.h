#pragma once

#include <QColor>
#include <QLabel>
#include <QRectF>

// Where the two copies of an embossed label go in bounds for a text of
// height h: the lower copy one point below the upper, both vertically
// centred at floor((H - h) / 2).
struct WTKEmbossedTextRects
{
    QRectF lower;
    QRectF upper;
};
WTKEmbossedTextRects wtkEmbossedTextRects(const QRectF &bounds, qreal textHeight);

// A non-editable label drawn embossed: the text in its colour over a white
// copy one point lower, or with inverted colours the text white over a copy
// in its colour. In an inactive window the colour is grey. Long text is cut
// at its end. Centred by default.
class WTKMetalTextField : public QLabel
{
    Q_OBJECT

public:
    explicit WTKMetalTextField(QWidget *parent = nullptr);
    explicit WTKMetalTextField(const QString &text, QWidget *parent = nullptr);

    void setStringValue(const QString &text) { setText(text); }
    QString stringValue() const { return text(); }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setInvertColors(bool invert);
    bool invertColors() const { return m_invertColors; }

    // The colours of the upper and lower copies, for a window that looks
    // active or not.
    QColor upperColor(bool active) const;
    QColor lowerColor(bool active) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_textColor = Qt::black;
    bool m_invertColors = false;
};
