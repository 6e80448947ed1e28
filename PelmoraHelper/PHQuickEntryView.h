#pragma once

#include <QImage>
#include <QPolygonF>
#include <QWidget>

class QVariantAnimation;

// The quick entry's card turning over: the face shown is painted as an
// image, turned about its vertical axis in perspective (an eye 1600 points
// away), and the other face takes over past half of the turn.
class PHQuickEntryView : public QWidget
{
    Q_OBJECT

public:
    explicit PHQuickEntryView(QWidget *parent = nullptr);

    // The card's margins inside the view and its panel: room for the turn
    // and its shadow.
    static constexpr int cardMarginX = 20;
    static constexpr int cardMarginY = 32;

    // The card's corners (top left, top right, bottom right, bottom left) in
    // a view of that size at a point of the turn (0 to 1); direction 1 turns
    // forward, -1 back.
    static QPolygonF cardQuad(const QSizeF &viewSize, qreal progress, int direction);

    void startTransition(const QImage &start, const QImage &end, bool forward, int durationMs = 350);
    bool isTurning() const;
    // An image shown in place of the card, filling the view (while the
    // panel zooms in); a null image ends it.
    void setCacheImage(const QImage &image);
    // Shows one point of a turn without animating (tests).
    void showFrame(const QImage &start, const QImage &end, bool forward, qreal progress);

Q_SIGNALS:
    void transitionFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_start;
    QImage m_end;
    QImage m_cache;
    int m_direction = 1;
    qreal m_progress = 0;
    QVariantAnimation *m_animation;
};
