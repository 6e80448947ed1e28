#include "WCLKPrioritySlider.h"

#include "WTKRatingSliderCell.h"

WCLKPrioritySlider::WCLKPrioritySlider(QWidget *parent)
    : WTKLevelSlider(parent)
{
    connect(this, &QAbstractSlider::valueChanged, this, &WCLKPrioritySlider::valueMoved);
    // The end of a mouse tracking (and an arrow key) sends the action.
    connect(this, &WTKSkinnedSlider::triggered, this, [this] { userMoved(value()); });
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

void WCLKPrioritySlider::valueMoved(int stars)
{
    // While the mouse drags along the squares the row shows each level;
    // the delegate is asked once the tracking ends.
    if (isTracking()) {
        Q_EMIT displayedPriorityChanged(stars);
        return;
    }
    userMoved(stars);
}

void WCLKPrioritySlider::userMoved(int stars)
{
    if (stars == m_acceptedStars)
        return;
    const std::optional<bool> valid = wtkAskIsValidObject(delegate(), this, stars);
    if (valid && !*valid) {
        {
            const QSignalBlocker blocker(this);
            setValue(m_acceptedStars);
        }
        Q_EMIT displayedPriorityChanged(m_acceptedStars);
        return;
    }
    m_acceptedStars = stars;
    Q_EMIT displayedPriorityChanged(priority());
    Q_EMIT priorityChanged(priority());
}
