#pragma once

#include <QWidget>

class QTimer;

// An indeterminate progress indicator: a wheel of twelve spokes whose
// brightest spoke turns while it is animated. Stopped, it is not drawn.
class WTKSpinningIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit WTKSpinningIndicator(QWidget *parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;
    // The spoke drawn brightest, 0 to 11.
    int step() const { return m_step; }

    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    int m_step = 0;
};
