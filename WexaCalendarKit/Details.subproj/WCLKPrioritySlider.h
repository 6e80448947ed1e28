#pragma once

#include "WTKControlValidationDelegate.h"
#include "WTKDelegatePointer.h"

#include <QSlider>

// The priority slider of the inspectors: the star count the records keep as
// their priority (0 none ... 5 highest). A change by the user is first
// offered to the delegate (not owned; followed when it is a QObject); a
// refusal puts the slider back.
class WCLKPrioritySlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY priorityChanged USER true)
public:
    explicit WCLKPrioritySlider(QWidget *parent = nullptr);

    int priority() const;
    void setPriority(int priority);
    void setDelegate(WTKControlValidationDelegate *delegate) { m_delegate = delegate; }
    WTKControlValidationDelegate *delegate() const { return m_delegate.get(); }

Q_SIGNALS:
    // The user chose a priority the delegate accepted.
    void priorityChanged(int priority);
    // The priority shown changed, by the user or by setPriority.
    void displayedPriorityChanged(int priority);

private:
    void userMoved(int stars);

    WTKDelegatePointer<WTKControlValidationDelegate> m_delegate;
    int m_acceptedStars = 0;
};
