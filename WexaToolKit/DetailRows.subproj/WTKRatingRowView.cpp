#include "WTKRatingRowView.h"

#include "WTKDetailRowSupport.h"
#include "WTKStarSlider.h"

#include <QLabel>

using namespace WTKDetailRows;

WTKRatingRowView::WTKRatingRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal H = frame.height();
    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 20, leftWidth, largeHeight ? 20 : 17));
    auto *stars = new WTKStarSlider(this);
    stars->setBordered(false);
    placeBottomLeft(stars, QRectF(leftWidth + leftGapWidth(), largeHeight ? H - 22 : H - 20, 70, 20));
    setLeftControl(label);
    setRightControl(stars);
}

QLabel *WTKRatingRowView::label() const
{
    return static_cast<QLabel *>(leftControl());
}

WTKStarSlider *WTKRatingRowView::stars() const
{
    return static_cast<WTKStarSlider *>(rightControl());
}

void WTKRatingRowView::setEdited(bool flag)
{
    if (alwaysEdited())
        return;
    setLabelColor(label(), flag ? QColor(Qt::black) : leftControlColor());
    // The stars accept only an enabled state their owner really wants, so a
    // plain setEnabled would never let them take clicks in edit mode.
    stars()->setReallyEnabled(flag);
}

void WTKRatingRowView::setAlwaysEdited(bool flag)
{
    WTKRowView::setAlwaysEdited(flag);
    setLabelColor(label(), flag ? QColor(Qt::black) : leftControlColor());
    stars()->setReallyEnabled(flag);
}

void WTKRatingRowView::adjustFrameUsingRightControl()
{
    setHeightKeepingTop(label()->height() + 4);
}
