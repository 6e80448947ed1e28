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

    // Starts the turn. Its length follows how fast this machine draws it:
    // the first two frames are drawn and timed, then turnTiming() says how
    // long the whole turn takes and where it starts.
    void startTransition(const QImage &start, const QImage &end, bool forward);
    struct TurnTiming
    {
        qreal duration; // seconds
        qreal startProgress;
    };
    // With total the time the first two frames took and second the time of
    // the second one: a turn of at least 0.65 seconds, longer when five
    // frames as slow as the second would not fit in what is left of it,
    // begun where the two drawn frames leave it.
    static TurnTiming turnTiming(qreal total, qreal second);
    // The progress of the second frame drawn before the turn starts.
    static constexpr qreal secondFrameProgress = 0.0433333;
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
    void drawTurn(QPainter &painter) const;
    // Draws the turn at that progress off screen; answers the seconds taken.
    qreal timeFrame(qreal progress);

    QImage m_start;
    QImage m_end;
    QImage m_cache;
    int m_direction = 1;
    qreal m_progress = 0;
    QVariantAnimation *m_animation;
};
