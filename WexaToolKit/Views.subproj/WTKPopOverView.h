#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

// The pieces of a callout and where each goes, measured from the edge that
// carries the arrow (y grows away from it), in drawing order: the arrow, the
// four corners, the centre, the left, right and far edges, and the arrow's
// edge on either side of the arrow.
struct WTKPopOverPiece {
    QString name;
    QRectF rect;
};
struct WTKPopOverImageSizes {
    QSizeF arrow, bottomLeft, bottomRight, topLeft, topRight;
};
QList<WTKPopOverPiece> wtkPopOverPieces(const QSizeF &bounds, const WTKPopOverImageSizes &sizes);

// The background of a callout: a box stretched from nine pictures with an
// arrow in the middle of one horizontal edge; its content goes in as child
// widgets. The arrow is on the bottom edge unless arrowToBottom is set, which
// turns the whole picture upside down (arrow on the top edge).
class WTKPopOverView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKPopOverView(QWidget *parent = nullptr);
    ~WTKPopOverView() override;

    void setArrowToBottom(bool arrowToBottom);
    bool arrowToBottom() const { return m_arrowToBottom; }
    // The y axis runs down from the arrow's edge.
    bool isFlipped() const { return m_arrowToBottom; }

    // Draws the callout over the whole widget.
    void draw(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_arrowToBottom = false;
};
