#include "WCLKPrioritySlider.h"

#include "WBRKPriorityScale.h"
#include "WTKRatingSliderCell.h"

WCLKPrioritySlider::WCLKPrioritySlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 5);
    setPageStep(1);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    connect(this, &QSlider::valueChanged, this, &WCLKPrioritySlider::userMoved);
}

int WCLKPrioritySlider::priority() const
{
    return WBRKPriorityScale::stars2number(value());
}

void WCLKPrioritySlider::setPriority(int priority)
{
    const int stars = WBRKPriorityScale::number2stars(priority);
    m_acceptedStars = stars;
    if (stars == value())
        return;
    {
        const QSignalBlocker blocker(this);
        setValue(stars);
    }
    update();
    Q_EMIT displayedPriorityChanged(priority);
}

void WCLKPrioritySlider::userMoved(int stars)
{
    if (stars == m_acceptedStars)
        return;
    const std::optional<bool> valid
        = wtkAskIsValidObject(m_delegate, this, WBRKPriorityScale::stars2number(stars));
    if (valid && !*valid) {
        const QSignalBlocker blocker(this);
        setValue(m_acceptedStars);
        return;
    }
    m_acceptedStars = stars;
    Q_EMIT displayedPriorityChanged(priority());
    Q_EMIT priorityChanged(priority());
}
