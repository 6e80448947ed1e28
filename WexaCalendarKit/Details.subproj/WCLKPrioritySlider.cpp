#include "WCLKPrioritySlider.h"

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
    return value();
}

void WCLKPrioritySlider::setPriority(int priority)
{
    // Records keep their priority as a star count; anything else shows none.
    const int stars = priority >= 0 && priority <= 5 ? priority : 0;
    m_acceptedStars = stars;
    if (stars == value())
        return;
    {
        const QSignalBlocker blocker(this);
        setValue(stars);
    }
    update();
    Q_EMIT displayedPriorityChanged(stars);
}

void WCLKPrioritySlider::userMoved(int stars)
{
    if (stars == m_acceptedStars)
        return;
    const std::optional<bool> valid
        = wtkAskIsValidObject(m_delegate.get(), this, stars);
    if (valid && !*valid) {
        const QSignalBlocker blocker(this);
        setValue(m_acceptedStars);
        return;
    }
    m_acceptedStars = stars;
    Q_EMIT displayedPriorityChanged(priority());
    Q_EMIT priorityChanged(priority());
}
