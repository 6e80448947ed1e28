#include "WTKListAnimator.h"

#include "WTKListGeometry.h"

WTKListAnimator::WTKListAnimator(QObject *parent)
    : QObject(parent)
{
    m_pulseTimer.setInterval(100);
    m_progressTimer.setInterval(170);
    connect(&m_pulseTimer, &QTimer::timeout, this, &WTKListAnimator::advancePulse);
    connect(&m_progressTimer, &QTimer::timeout, this, &WTKListAnimator::progressTick);
}

void WTKListAnimator::startPulse()
{
    if (m_pulseTimer.isActive())
        return;
    m_time = 0;
    m_pulsedAlpha = 1;
    m_pulseTimer.start();
}

void WTKListAnimator::stopPulse()
{
    m_pulseTimer.stop();
}

void WTKListAnimator::advancePulse()
{
    m_time += 0.1;
    m_pulsedAlpha = WTKPulseIntensity(m_time);
    emit pulseTick();
}

void WTKListAnimator::startProgress()
{
    if (!m_progressTimer.isActive())
        m_progressTimer.start();
}

void WTKListAnimator::stopProgress()
{
    m_progressTimer.stop();
}
