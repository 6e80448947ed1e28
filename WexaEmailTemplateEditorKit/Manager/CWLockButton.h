#pragma once

#include <QToolButton>

// A toggle that can be locked: while locked, mouse presses do nothing. The
// template manager locks the toggle that is on, so only the other one can be
// clicked.
class CWLockButton : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;

    void setLock(bool lock) { m_lock = lock; }
    bool isLocked() const { return m_lock; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_lock = false;
};
