#pragma once

#include "WTKRowView.h"

class QLabel;
class WTKARTextField;

// A label and an auto-resizing value field; the label sits 4 points lower
// than the value in a normal row. Hidden in read mode while its value is
// empty (or while it is collapsed).
class WTKLabelRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKLabelRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                             QWidget *parent = nullptr);

    QLabel *label() const;
    WTKARTextField *valueField() const;

    void setCanBeEdited(bool flag) override;
    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

private:
    // The value's distance to the row's bottom, kept as the row grows: none
    // in a normal row, 4 in a large one (where value and label line up).
    qreal m_valueBottom = 0;
};
