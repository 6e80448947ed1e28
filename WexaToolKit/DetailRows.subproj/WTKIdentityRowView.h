#pragma once

#include "WTKRowView.h"

class WTKARTextField;
class WTKIdentityImageView;
class WTKReflectImageView;

// The identity row's height and field places (bottom-left y) for a title T
// and a subtitle S high: at least 75 high with the fields hanging from the
// top, else the two fields stacked from the bottom with 4 points around.
struct WTKIdentityLayout
{
    qreal height;
    qreal titleY;
    qreal subTitleY;
};
WTKIdentityLayout wtkIdentityLayout(qreal titleHeight, qreal subTitleHeight);

// The head of contact, group and project inspectors: a square picture well
// with its reflection, a title field and a subtitle field beside it. It is
// hidden in read mode only when it shows nothing: no title, no subtitle and
// no picture.
class WTKIdentityRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKIdentityRowView(const QRect &frame, QWidget *parent = nullptr);

    WTKIdentityImageView *imageView() const { return m_imageView; }
    WTKReflectImageView *reflectImageView() const { return m_reflect; }
    WTKARTextField *titleField() const;
    WTKARTextField *subTitleField() const;
    void setLeftControlMustBeHiddenWhenEdited(bool flag) { m_leftControlMustBeHiddenWhenEdited = flag; }
    bool leftControlMustBeHiddenWhenEdited() const { return m_leftControlMustBeHiddenWhenEdited; }

    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingLeftControl() override { adjustFrameUsingRightControl(); }
    void adjustFrameUsingRightControl() override;

private:
    WTKIdentityImageView *m_imageView = nullptr;
    WTKReflectImageView *m_reflect = nullptr;
    bool m_leftControlMustBeHiddenWhenEdited = false;
    bool m_built = false;
};
