#include "WTKLabelTokenRowView.h"

#include "WFKBezierPathAdditions.h"
#include "WTKARTokenField.h"
#include "WTKDetailRowSupport.h"
#include "WTKRolloverLabelButton.h"
#include "WTKSteadyImageView.h"

#include <QPainter>

using namespace WTKDetailRows;

WTKLabelTokenRowView::WTKLabelTokenRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), gap = leftGapWidth();
    auto *label = new WTKRolloverLabelButton(QRect(0, 0, int(leftWidth), 22), this);
    placeBottomLeft(label, QRectF(0, H - 20, leftWidth, 22));
    label->setRowDelegate(this);
    label->setEditableColorMode(false);
    auto *field = new WTKARTokenField(QRect(0, 0, int(W - leftWidth - 15), 22), this);
    placeBottomLeft(field, QRectF(leftWidth + gap, H - 18, W - leftWidth - 15, 22));
    field->setRowDelegate(this);
    field->setControlSize(WTKControlSize::Small);
    field->setCompletes(true);
    field->setEnabled(false);
    m_marker = new WTKSteadyImageView(this);
    placeBottomLeft(m_marker, QRectF(W - leftWidth - gap - 15, (H - 12) * 0.5, 12, 12));
    // The picture is shown at its own size from the top right corner, so an
    // owner's larger picture is cut rather than shrunk.
    m_marker->setImageScaling(WTKImageFrameView::ScaleNone);
    m_marker->setImageFrameStyle(WTKImageFrameView::FrameNone);
    m_marker->setImageAlignment(Qt::AlignTop | Qt::AlignRight);
    m_marker->setImage(image(QStringLiteral("arrow.tiff")));
    setLeftControl(label);
    setRightControl(field);
    setExpanded(true);
}

WTKRolloverLabelButton *WTKLabelTokenRowView::labelButton() const
{
    return static_cast<WTKRolloverLabelButton *>(leftControl());
}

WTKARTokenField *WTKLabelTokenRowView::tokenField() const
{
    return static_cast<WTKARTokenField *>(rightControl());
}

void WTKLabelTokenRowView::setDrawBackground(bool flag)
{
    labelButton()->setDrawBackground(flag);
    m_drawBackground = flag;
    update();
}

void WTKLabelTokenRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    m_isEdited = flag;
    tokenField()->setEditable(flag);
    tokenField()->setEnabled(true);
    labelButton()->setEditableColorMode(flag);
    labelButton()->setTitle(labelButton()->title());
    if (flag) {
        m_drawBackground = false;
        labelButton()->setDrawBackground(false);
    }
    // Setting the value again measures it in the new mode.
    tokenField()->setObjectValue(tokenField()->objectValue());
    update();
}

bool WTKLabelTokenRowView::canBeHidden() const
{
    return !expanded() || tokenField()->isEmpty();
}

void WTKLabelTokenRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    tokenField()->setMaxWidth(width - leftPartWidth() - leftGapWidth() - 20);
    tokenField()->sizeToFit();
}

void WTKLabelTokenRowView::adjustFrameUsingRightControl()
{
    WTKARTokenField *field = tokenField();
    const qreal p = field->height() > 20 ? 5 : 4;
    const qreal h = field->height() + p;
    setHeightKeepingTop(h, false);
    // The field keeps its distance of 2 to the row's bottom.
    placeAboveBottom(field, 2);
    const QRectF f = unflipped(field->geometry(), h);
    placeBottomLeft(m_marker, QRectF(f.x() + f.width() + 3, std::floor((h - 12) * 0.5), 12, 12));
    update();
    askDetailsViewToLayOut();
}

void WTKLabelTokenRowView::paintEvent(QPaintEvent *)
{
    if (!m_drawBackground)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, height());
    painter.scale(1, -1);
    const QRectF b = unflipped(labelButton()->geometry(), height());
    const QRectF f = unflipped(tokenField()->geometry(), height());
    const qreal half = int(leftGapWidth() * 0.5);
    const qreal x0 = b.x() + b.width() + 1 + half;
    if (f.height() > 18) {
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredLessTopLeftCornessRect(
                             QRectF(x0, 0, f.width() + 4, f.height() + 3), 8),
                         selectedTextBackgroundColor());
    } else {
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect(
                             QRectF(x0, f.y() + 2, f.width() + 4, 16), 8),
                         selectedTextBackgroundColor());
    }
    painter.fillRect(QRectF(b.x() + b.width(), b.y() + 2, half, b.height() - 2), alternateSelectedControlColor());
}
