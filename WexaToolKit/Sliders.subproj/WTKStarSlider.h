#pragma once

#include "WTKSkinnedSlider.h"
#include "WTKStarSliderCell.h"

// The rating slider: five stars. Its enabled state is the one its owner
// really wants (setReallyEnabled): other requests to enable or disable it,
// such as a container switching all its controls, are ignored. Until the
// owner has set it, the slider may be disabled but not enabled, and it does
// not take the keyboard focus.
class WTKStarSlider : public WTKSkinnedSlider
{
    Q_OBJECT
public:
    explicit WTKStarSlider(QWidget *parent = nullptr);
    ~WTKStarSlider() override;

    WTKStarSliderCell &starCell() { return static_cast<WTKStarSliderCell &>(cell()); }

    void setReallyEnabled(bool enabled);
    bool reallyEnabled() const { return m_reallyEnabled; }
    // Passed on only when it asks for the state reallyEnabled holds. The
    // same holds for QWidget::setEnabled called through a base pointer (a
    // container switching its controls): any other state is put back.
    void setEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_reallyEnabled = false;
};
