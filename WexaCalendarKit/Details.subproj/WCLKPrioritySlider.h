#pragma once

#include "WTKLevelSlider.h"

// The priority slider of the inspectors: the toolkit's level slider over
// the star count the records keep as their priority (0 none ... 5 highest).
// A change by the user (a click or drag once it ends, an arrow key, or a
// value set through the slider's value) is first offered to the delegate
// (not owned; followed when it is a QObject); a refusal puts the slider
// back.
class WCLKPrioritySlider : public WTKLevelSlider
{
    Q_OBJECT
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY priorityChanged USER true)
public:
    explicit WCLKPrioritySlider(QWidget *parent = nullptr);

    int priority() const;
    void setPriority(int priority);

Q_SIGNALS:
    // The user chose a priority the delegate accepted.
    void priorityChanged(int priority);
    // The priority shown changed, by the user or by setPriority.
    void displayedPriorityChanged(int priority);

protected:
    // The delegate is asked here once a change is over, not by the level
    // slider's own tracking, so it is asked once per change.
    WTKControlValidationDelegate *controlDelegate() const override { return nullptr; }

private:
    void valueMoved(int stars);
    void userMoved(int stars);

    int m_acceptedStars = 0;
};
