#include "WTKLabelRowView.h"

#include "WTKARTextField.h"
#include "WTKDetailRowSupport.h"

#include <QLabel>

using namespace WTKDetailRows;

WTKLabelRowView::WTKLabelRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), L = largeHeight ? 1 : 0;
    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 20 - 4 * (1 - L), leftWidth, 20));
    auto *field = new WTKARTextField(QRect(0, 0, int(W - leftWidth - 3), 20), this);
    m_valueBottom = H - 20;
    placeBottomLeft(field, QRectF(leftWidth + leftGapWidth(), m_valueBottom, W - leftWidth - 3, 20));
    field->setRowDelegate(this);
    setLeftControl(label);
    setRightControl(field);
    setExpanded(true);
}

QLabel *WTKLabelRowView::label() const
{
    return static_cast<QLabel *>(leftControl());
}

WTKARTextField *WTKLabelRowView::valueField() const
{
    return static_cast<WTKARTextField *>(rightControl());
}

void WTKLabelRowView::setCanBeEdited(bool flag)
{
    WTKRowView::setCanBeEdited(flag);
    valueField()->setEditable(flag);
}

void WTKLabelRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    valueField()->setEditable(flag);
    setLabelColor(label(), flag ? QColor(Qt::black) : leftControlColor());
}

bool WTKLabelRowView::canBeHidden() const
{
    return !expanded() || valueField()->isEmpty();
}

void WTKLabelRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    valueField()->setMaxWidth(width - leftPartWidth() - leftGapWidth() - 5);
    valueField()->sizeToFit();
}

void WTKLabelRowView::adjustFrameUsingRightControl()
{
    WTKARTextField *field = valueField();
    const qreal h = field->height() + 4;
    // The value keeps its distance to the row's bottom, the label to its top.
    setHeightKeepingTop(h, false);
    placeAboveBottom(field, m_valueBottom);
    askDetailsViewToLayOut();
}
