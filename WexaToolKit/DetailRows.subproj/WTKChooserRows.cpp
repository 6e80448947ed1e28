#include "WTKChooserRows.h"

#include "WTKARNumericTextFields.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailRowSupport.h"

#include <QLabel>
#include "platform/ui/Painting.h"

using namespace WTKDetailRows;

// ----- core

WTKChooserRowView::WTKChooserRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    auto *label = makeRowLabel(this, leftControlColor());
    setLeftControl(label);
}

QLabel *WTKChooserRowView::label() const
{
    return static_cast<QLabel *>(leftControl());
}

void WTKChooserRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    const bool on = flag || alwaysEdited();
    setLabelColor(label(), on ? QColor(Qt::black) : leftControlColor());
    setButtonReallyEnabled(on);
}

void WTKChooserRowView::setAlwaysEdited(bool flag)
{
    WTKRowView::setAlwaysEdited(flag);
    setLabelColor(label(), flag ? QColor(Qt::black) : leftControlColor());
    setButtonEnabled(flag);
}

void WTKChooserRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    setButtonMaxWidth(width - leftPartWidth() - leftGapWidth() - 5);
}

void WTKChooserRowView::placeForHeight(bool large)
{
    const qreal H = height(), W = width(), L = leftPartWidth(), G = leftGapWidth(), k = large ? 1 : 0;
    placeBottomLeft(label(), QRectF(0, H - 20, L, 16 + 3 * k));
    placeBottomLeft(rightControl(), QRectF(L + G, H - 20 + (1 - k), W - L - G - 4, 16 + 4 * k));
}

// ----- pop-up row

WTKPopUpButtonRowView::WTKPopUpButtonRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : WTKChooserRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), G = leftGapWidth(), L = largeHeight ? 1 : 0;
    placeBottomLeft(label(), QRectF(0, H - 20, leftWidth, 16 + 3 * L));
    auto *button = new WTKDetailsPopUpButton(QRect(0, 0, int(W - leftWidth - G - 4), int(16 + 4 * L)), this);
    placeBottomLeft(button, QRectF(leftWidth + G - 2, H - 18, W - leftWidth - G - 4, 16 + 4 * L));
    setRightControl(button);
}

WTKDetailsPopUpButton *WTKPopUpButtonRowView::popUpButton() const
{
    return static_cast<WTKDetailsPopUpButton *>(rightControl());
}

void WTKPopUpButtonRowView::setMaxWidth(qreal width)
{
    WTKChooserRowView::setMaxWidth(width);
    popUpButton()->resize(qRound(width - leftPartWidth() - leftGapWidth() - 10), popUpButton()->height());
}

void WTKPopUpButtonRowView::setButtonReallyEnabled(bool flag)
{
    popUpButton()->setReallyEnabled(flag);
}

void WTKPopUpButtonRowView::setButtonEnabled(bool flag)
{
    popUpButton()->setEnabled(flag);
}

void WTKPopUpButtonRowView::setButtonMaxWidth(qreal width)
{
    popUpButton()->setMaxWidth(width);
}

// ----- pull-down (file) row

WTKPullDownButtonRowView::WTKPullDownButtonRowView(const QRect &frame, qreal leftWidth, bool largeHeight,
                                                   QWidget *parent)
    : WTKChooserRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), G = leftGapWidth(), k = largeHeight ? 1 : 0;
    setLabelColor(label(), platform::namedGray());
    placeBottomLeft(label(), QRectF(0, H - 20, leftWidth, 16 + 3 * k));
    auto *button = new WTKDetailsFileButton(QRect(0, 0, int(W - leftWidth - G - 4), int(16 + 4 * k)), this);
    placeBottomLeft(button, QRectF(leftWidth + G - 2, H - 18, W - leftWidth - G - 4, 16 + 4 * k));
    setRightControl(button);
}

WTKDetailsFileButton *WTKPullDownButtonRowView::fileButton() const
{
    return static_cast<WTKDetailsFileButton *>(rightControl());
}

bool WTKPullDownButtonRowView::canBeHidden() const
{
    return WTKChooserRowView::canBeHidden() && fileButton()->text().isEmpty();
}

void WTKPullDownButtonRowView::setButtonReallyEnabled(bool flag)
{
    fileButton()->setReallyEnabled(flag);
}

void WTKPullDownButtonRowView::setButtonEnabled(bool flag)
{
    fileButton()->setEnabled(flag);
}

void WTKPullDownButtonRowView::setButtonMaxWidth(qreal width)
{
    fileButton()->setMaxWidth(width);
}

// ----- pull-down selector row

WTKPullDownSelectorRowView::WTKPullDownSelectorRowView(const QRect &frame, qreal leftWidth, bool largeHeight,
                                                       QWidget *parent)
    : WTKChooserRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), G = leftGapWidth();
    placeBottomLeft(label(), QRectF(0, H - 20, leftWidth, 17));
    auto *button = new WTKDetailsPopUpButton(QRect(0, 0, int(W - leftWidth - G - 4), 16), this);
    placeBottomLeft(button, QRectF(leftWidth + G - 2, H - 18, W - leftWidth - G - 4, 16));
    button->setPullsDown(true);
    button->setTitle(QStringLiteral("No Title"));
    button->menu()->addAction(QStringLiteral("Fake"));
    setRightControl(button);
}

WTKDetailsPopUpButton *WTKPullDownSelectorRowView::popUpButton() const
{
    return static_cast<WTKDetailsPopUpButton *>(rightControl());
}

void WTKPullDownSelectorRowView::setButtonReallyEnabled(bool flag)
{
    popUpButton()->setReallyEnabled(flag);
}

void WTKPullDownSelectorRowView::setButtonEnabled(bool flag)
{
    popUpButton()->setEnabled(flag);
}

void WTKPullDownSelectorRowView::setButtonMaxWidth(qreal width)
{
    popUpButton()->setMaxWidth(width);
}

// ----- percent row

WTKLabelPercentRowView::WTKLabelPercentRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal H = frame.height(), G = leftGapWidth();
    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 24, leftWidth, 20));
    auto *field = new WTKARPercentTextField(QRect(0, 0, 36, 14), this);
    placeBottomLeft(field, QRectF(leftWidth + G, H - 20, 36, 14));
    field->setTextFieldMinValue(0);
    field->setTextFieldMaxValue(100);
    field->setRowDelegate(this);
    setLeftControl(label);
    setRightControl(field);
    setExpanded(true);
}

QLabel *WTKLabelPercentRowView::label() const
{
    return static_cast<QLabel *>(leftControl());
}

WTKARPercentTextField *WTKLabelPercentRowView::percentField() const
{
    return static_cast<WTKARPercentTextField *>(rightControl());
}

void WTKLabelPercentRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    percentField()->setEditable(flag);
    if (flag) {
        setLabelColor(label(), Qt::black);
        return;
    }
    setLabelColor(label(), leftControlColor());
    percentField()->setFormatter(wtkPercentFormat);
    percentField()->setObjectValue(percentField()->objectValue());
}

void WTKLabelPercentRowView::setCanBeEdited(bool flag)
{
    WTKRowView::setCanBeEdited(flag);
    percentField()->setEditable(flag);
}

bool WTKLabelPercentRowView::canBeHidden() const
{
    return !expanded() || percentField()->isEmpty();
}

void WTKLabelPercentRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    percentField()->setMaxWidth(width - leftPartWidth() - leftGapWidth() - 5);
    percentField()->sizeToFit();
}

void WTKLabelPercentRowView::adjustFrameUsingRightControl()
{
    WTKARTextField *field = percentField();
    const int h = (field ? field->height() : 0) + 4;
    const int delta = h - height();
    setHeightKeepingTop(h, false);
    if (field)
        field->move(field->x(), field->y() + delta);
    askDetailsViewToLayOut();
}
