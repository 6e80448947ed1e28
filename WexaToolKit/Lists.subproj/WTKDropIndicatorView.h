#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>


// A drop target: a dashed rounded rectangle with a reference picture (or a
// drawn arrow) in it. While animating, the dashes march: the phase runs
// 1 … 19 every 0.03 seconds over frames drawn once and kept.
class WTKDropIndicatorView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPhaseCount = 19;

    explicit WTKDropIndicatorView(QWidget *parent = nullptr);
    ~WTKDropIndicatorView() override;

    void setRefImage(const QImage &image) { m_refImage = image; }
    QImage refImage() const { return m_refImage; }
    void setRefHImage(const QImage &image) { m_refHImage = image; }
    QImage refHImage() const { return m_refHImage; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_isAnimating; }
    QTimer *animationTimer() const { return m_animationTimer; }
    // Holds the timer the animation runs on; the view becomes its parent.
    void setAnimationTimer(QTimer *timer);

    quint64 animationPhase() const { return m_animationPhase; }
    void setAnimationPhase(quint64 phase) { m_animationPhase = phase; }
    qsizetype cachedFrameCount() const { return m_frameCache.size(); }

    static quint64 nextPhase(quint64 phase) { return phase == kPhaseCount ? 1 : phase + 1; }
    // Draws the target into r in the colour at the dash phase.
    void drawDropIndicator(QPainter &painter, const QRectF &r, quint64 phase, const QColor &colour) const;

public Q_SLOTS:
    void incrementPhase();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage makePicture(const QColor &colour, quint64 phase) const;

    QPointer<QTimer> m_animationTimer;
    quint64 m_animationPhase = 0;
    bool m_isAnimating = false;
    QImage m_dropImage;
    QImage m_refImage;
    QImage m_refHImage;
    QList<QImage> m_frameCache;
};
