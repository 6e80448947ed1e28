#pragma once

#include "WTKLevelSliderCell.h"
#include "WTKControlValidationDelegate.h"
#include "WTKDelegatePointer.h"
#include "WTKSkinnedSlider.h"

// The level (priority) slider: five squares coloured by the level. Its
// delegate, when it has one, is asked to validate each value the mouse sets.
class WTKLevelSlider : public WTKSkinnedSlider
{
    Q_OBJECT
public:
    explicit WTKLevelSlider(QWidget *parent = nullptr);
    ~WTKLevelSlider() override;

    WTKLevelSliderCell &levelCell() { return static_cast<WTKLevelSliderCell &>(cell()); }

    // Not owned; forgotten when it is a QObject that goes away.
    void setDelegate(WTKControlValidationDelegate *delegate) { m_delegate = delegate; }
    WTKControlValidationDelegate *delegate() const { return m_delegate.get(); }

protected:
    WTKControlValidationDelegate *controlDelegate() const override { return m_delegate.get(); }
    bool sendsActionOnMove() const override { return true; }
    void paintEvent(QPaintEvent *event) override;

private:
    WTKDelegatePointer<WTKControlValidationDelegate> m_delegate;
};
