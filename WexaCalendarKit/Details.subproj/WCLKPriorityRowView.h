#pragma once

#include "WTKRowView.h"

class QLabel;
class QLineEdit;
class WCLKPrioritySlider;

// The priority row of the task inspector: a label, the priority slider
// (usable in edit mode) and a text field naming the priority.
class WCLKPriorityRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WCLKPriorityRowView(const QRect &frame, qreal leftWidth = 90, QWidget *parent = nullptr);

    QLabel *label() const;
    WCLKPrioritySlider *slider() const;
    QLineEdit *priorityTextField() const { return m_text; }

    void setEdited(bool flag) override;
    void setAlwaysEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;

private:
    // The text of a star count.
    void showPriority(int stars);

    QLineEdit *m_text = nullptr;
    bool m_edited = false;
};
