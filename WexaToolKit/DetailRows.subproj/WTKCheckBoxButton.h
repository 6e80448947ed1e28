#pragma once

#include <QAbstractButton>

// The inspector's check box: its enabled state is the one set by
// setReallyEnabled; a setEnabled that disagrees with it is ignored, so only
// the rows' edit-mode handling switches it. A click first takes the focus.
class WTKCheckBoxButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKCheckBoxButton(const QRect &frame, QWidget *parent = nullptr);

    void setReallyEnabled(bool flag);
    bool reallyEnabled() const { return m_reallyEnabled; }
    void setEnabled(bool flag);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_reallyEnabled = false;
};
