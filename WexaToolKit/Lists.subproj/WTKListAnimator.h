#pragma once

#include <QObject>
#include <QTimer>

// The two timers of a list: the pulse (every 0.1 s, advancing a clock and
// the intensity cos²(π clock)) and the progress refresh (every 0.17 s).
// Each runs only while the list asks for it.
class WTKListAnimator : public QObject
{
    Q_OBJECT
public:
    explicit WTKListAnimator(QObject *parent = nullptr);

    // Starts the pulse timer at clock 0 unless it runs already.
    void startPulse();
    void stopPulse();
    bool isPulsing() const { return m_pulseTimer.isActive(); }
    double pulseClock() const { return m_time; }
    double pulsedAlpha() const { return m_pulsedAlpha; }
    // One tick by hand (what the timer does).
    void advancePulse();

    void startProgress();
    void stopProgress();
    bool isProgressing() const { return m_progressTimer.isActive(); }

signals:
    void pulseTick();
    void progressTick();

private:
    QTimer m_pulseTimer;
    QTimer m_progressTimer;
    double m_time = 0;
    double m_pulsedAlpha = 1;
};
