#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

// What draws behind the enterprise group editor: a light grey ground, a
// header band 127 points high fading from grey at its foot to white at the
// top with a grey line along its foot, and per tab (drawMode: 0 main,
// 1 details, 2 contacts, 3 note) the decoration of that tab's form.
class WABEGroupEditionView : public QWidget
{
    Q_OBJECT

public:
    explicit WABEGroupEditionView(QWidget *parent = nullptr);

    int drawMode() const { return m_drawMode; }
    void setDrawMode(int mode);

    // One piece of the drawing, in widget coordinates: a flat fill
    // (top == bottom) or a vertical gradient from top to bottom colour.
    struct Piece
    {
        QRect rect;
        QColor top;
        QColor bottom;
    };
    // The pieces of a view of that size in that mode, in drawing order.
    static QList<Piece> pieces(const QSize &size, int mode);
    static constexpr int headerHeight = 127;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_drawMode = 0;
};
