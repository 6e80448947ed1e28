#pragma once

#include "WTKRowView.h"

class QLabel;
class WTKStarSlider;

// A label and five stars, usable in edit mode or, for an always-edited row,
// in both modes.
class WTKRatingRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKRatingRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                              QWidget *parent = nullptr);

    QLabel *label() const;
    WTKStarSlider *stars() const;

    void setEdited(bool flag) override;
    void setAlwaysEdited(bool flag) override;
    void adjustFrameUsingRightControl() override;
};
