#pragma once

#include <QWidget>

// The small up/down control beside the time fields: a click on the upper
// half steps up, on the lower half down, repeating while the button is held.
// It keeps the range and the value of the field it serves; the owner decides
// what a step does (it wraps at the ends).
class WTKTimeStepper : public QWidget
{
    Q_OBJECT
public:
    explicit WTKTimeStepper(QWidget *parent = nullptr);
    ~WTKTimeStepper() override;

    qint64 minValue() const { return m_min; }
    qint64 maxValue() const { return m_max; }
    void setRange(qint64 min, qint64 max);
    qint64 value() const { return m_value; }
    void setValue(qint64 value) { m_value = value; }
    void setSmall(bool small);
    bool isSmall() const { return m_small; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // A click or a repeat: true up, false down.
    void stepped(bool up);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void repeat();

    qint64 m_min = 0;
    qint64 m_max = 59;
    qint64 m_value = 0;
    bool m_small = false;
    int m_pressed = 0; // 1 up, −1 down
    class QTimer *m_repeat = nullptr;
};
