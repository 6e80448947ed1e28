#pragma once

#include "WTKLevelSliderCell.h"
#include "WTKSkinnedSlider.h"

#include <QPointer>

// The level (priority) slider: five squares coloured by the level. Its
// delegate, when it has an invokable bool control(QWidget *, QVariant), is
// asked to validate each value the mouse sets.
class WTKLevelSlider : public WTKSkinnedSlider
{
    Q_OBJECT
public:
    explicit WTKLevelSlider(QWidget *parent = nullptr);
    ~WTKLevelSlider() override;

    WTKLevelSliderCell &levelCell() { return static_cast<WTKLevelSliderCell &>(cell()); }

    // Not owned; cleared when the delegate goes away.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

protected:
    QObject *controlDelegate() const override { return m_delegate; }
    bool sendsActionOnMove() const override { return true; }
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QObject> m_delegate;
};
