#pragma once

#include "WTKRowView.h"

class WTKARTokenField;
class WTKRolloverLabelButton;
class WTKSteadyImageView;

// A label button, a token field and a small marker picture after the token;
// highlighted under the mouse in read mode.
class WTKLabelTokenRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKLabelTokenRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                  QWidget *parent = nullptr);

    WTKRolloverLabelButton *labelButton() const;
    WTKARTokenField *tokenField() const;
    WTKSteadyImageView *markerButton() const { return m_marker; }
    bool isEdited() const { return m_isEdited; }

    bool highlightsOnRollOver() const override { return true; }
    void setDrawBackground(bool flag) override;
    bool drawBackground() const override { return m_drawBackground; }
    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WTKSteadyImageView *m_marker = nullptr;
    bool m_drawBackground = false;
    bool m_isEdited = false;
};
