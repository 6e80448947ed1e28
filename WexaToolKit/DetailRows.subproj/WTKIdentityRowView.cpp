#include "WTKIdentityRowView.h"

#include "WTKARTextFieldVariants.h"
#include "WTKIdentityImageView.h"
#include "WTKDetailRowSupport.h"
#include "WTKReflectImageView.h"

using namespace WTKDetailRows;

WTKIdentityLayout wtkIdentityLayout(qreal T, qreal S)
{
    const qreal c = T + S + 8;
    if (c < 75)
        return {75, 75 - T, 75 - T - 4 - S};
    return {c + 4, S + 8, 4};
}

WTKIdentityRowView::WTKIdentityRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    const qreal W = frame.width(), H = frame.height();
    m_imageView = new WTKIdentityImageView(this);
    placeBottomLeft(m_imageView, QRectF(10, H - 56, 56, 56));
    m_imageView->setControlSize(1);
    auto *title = new WTKARTitleTextField(QRect(0, 0, int(W - 76), 23), this);
    placeBottomLeft(title, QRectF(71, H - 23, W - 76, 23));
    title->setRowDelegate(this);
    auto *subTitle = new WTKARSubTitleTextField(QRect(0, 0, int(W - 76), 17), this);
    placeBottomLeft(subTitle, QRectF(71, H - 44, W - 76, 17));
    subTitle->setRowDelegate(this);
    m_reflect = new WTKReflectImageView(this);
    m_reflect->setImageScaling(WTKImageFrameView::ScaleProportionallyDown);
    placeBottomLeft(m_reflect, QRectF(10, H - 76, 56, 19));
    setRightControl(title);
    setLeftControl(subTitle);
    m_built = true;
}

WTKARTextField *WTKIdentityRowView::titleField() const
{
    return static_cast<WTKARTextField *>(rightControl());
}

WTKARTextField *WTKIdentityRowView::subTitleField() const
{
    return static_cast<WTKARTextField *>(leftControl());
}

void WTKIdentityRowView::setEdited(bool e)
{
    subTitleField()->setEditable(e && !m_leftControlMustBeHiddenWhenEdited);
    m_imageView->setEditable(e);
    titleField()->setEditable(e);
    for (WTKARTextField *field : {titleField(), subTitleField()}) {
        field->setVisible(field->isEditable() || !field->isEmpty());
        if (!e)
            field->setSelectable(!field->isEmpty());
    }
}

bool WTKIdentityRowView::canBeHidden() const
{
    return titleField()->isEmpty() && subTitleField()->isEmpty() && m_imageView->image().isNull();
}

void WTKIdentityRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    for (WTKARTextField *field : {titleField(), subTitleField()}) {
        field->setMaxWidth(width - 76);
        field->sizeToFit();
    }
}

void WTKIdentityRowView::adjustFrameUsingRightControl()
{
    if (!m_built)
        return;
    WTKARTextField *title = titleField();
    WTKARTextField *subTitle = subTitleField();
    const WTKIdentityLayout layout = wtkIdentityLayout(title->height(), subTitle->height());
    for (WTKARTextField *field : {title, subTitle}) {
        if (!field->isEditable())
            field->setHidden(field->isEmpty());
    }
    setHeightKeepingTop(layout.height, false);
    placeBottomLeft(subTitle, QRectF(subTitle->x(), layout.subTitleY, subTitle->width(), subTitle->height()));
    placeBottomLeft(title, QRectF(title->x(), layout.titleY, title->width(), title->height()));
    askDetailsViewToLayOut();
}
