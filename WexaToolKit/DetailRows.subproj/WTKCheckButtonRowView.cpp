#include "WTKCheckButtonRowView.h"

#include "WTKCheckBoxButton.h"
#include "WTKDetailRowSupport.h"

#include <QLabel>

using namespace WTKDetailRows;

WTKCheckButtonRowView::WTKCheckButtonRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal H = frame.height();
    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 20, leftWidth, 17));
    auto *box = new WTKCheckBoxButton(QRect(0, 0, 16, 16), this);
    placeBottomLeft(box, QRectF(leftWidth + leftGapWidth() + 2, H - 18, 16, 16));
    setLeftControl(label);
    setRightControl(box);
}

QLabel *WTKCheckButtonRowView::label() const
{
    return static_cast<QLabel *>(leftControl());
}

WTKCheckBoxButton *WTKCheckButtonRowView::checkBox() const
{
    return static_cast<WTKCheckBoxButton *>(rightControl());
}

void WTKCheckButtonRowView::setEdited(bool flag)
{
    const bool on = flag || alwaysEdited();
    setLabelColor(label(), on ? QColor(Qt::black) : leftControlColor());
    checkBox()->setReallyEnabled(on);
}

void WTKCheckButtonRowView::setAlwaysEdited(bool flag)
{
    WTKRowView::setAlwaysEdited(flag);
    setLabelColor(label(), flag ? QColor(Qt::black) : leftControlColor());
    checkBox()->setEnabled(flag);
}
