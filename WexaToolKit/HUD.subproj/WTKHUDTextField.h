#pragma once

#include <QLineEdit>

// Where a HUD label draws its text and its near-black copy: the copy
// vertically centred in the bounds, the text one point above it (shadow on
// the bottom) or one point below.
struct WTKHUDLabelRects {
    QRectF shadow, text;
};
WTKHUDLabelRects wtkHUDLabelRects(const QRectF &bounds, qreal textHeight, bool shadowOnBottom);

// A text field for HUD panels. As a label (not editable, the default): white
// text with a dark one-point copy, truncated at the tail, grey when disabled.
// When editable: a translucent box with a light frame.
class WTKHUDTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit WTKHUDTextField(QWidget *parent = nullptr);
    ~WTKHUDTextField() override;

    void setEditable(bool editable);
    bool isEditable() const { return !isReadOnly(); }
    // Sets the label's alignment and the field's; the label keeps its
    // natural (left) alignment until this is called.
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment labelAlignment() const { return m_labelAlignment; }
    void setShadowOnBottom(bool bottom);
    bool shadowOnBottom() const { return m_bottom; }
    void setKern(double kern);
    double kern() const { return m_kern; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawLabel(QPainter &painter) const;

    Qt::Alignment m_labelAlignment = Qt::AlignLeft;
    bool m_bottom = false;
    double m_kern = 0;
};
