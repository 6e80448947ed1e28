#include "WTKMarkerRows.h"

#include <QCoreApplication>

#include "WTKARTextFieldVariants.h"
#include "WTKFieldRows.h"
#include "WTKDetailRowSupport.h"
#include "WTKRollOverButton.h"

#include <QLabel>

#include <algorithm>

using namespace WTKDetailRows;

QPointF wtkMarkerOrigin(const QRectF &f, qreal h, bool roundDown)
{
    const qreal y = roundDown ? std::floor((h - 16) * 0.5) - 2 : (h - 16) * 0.5 - 2;
    return QPointF(f.x() + f.width() + 3, y);
}

WTKRollOverButton *wtkMakeMarkerButton(QWidget *parent)
{
    auto *marker = new WTKRollOverButton(parent);
    marker->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Open"));
    marker->setImage(image(QStringLiteral("arrow.tiff")));
    marker->setAlternateImage(image(QStringLiteral("arrowdown.tiff")));
    marker->setRollOverImage(image(QStringLiteral("arrowover.tiff")));
    return marker;
}

namespace {

// Moves the marker behind the field after the row took height h. A row
// lower than the marker's 16 points and its 2-point margins (a field of a
// small font) keeps the marker inside: the row clips what lies outside it.
void placeMarker(WTKRollOverButton *marker, QWidget *field, qreal h, bool roundDown)
{
    const QRectF f = field ? unflipped(field->geometry(), h) : QRectF();
    QPointF origin = wtkMarkerOrigin(f, h, roundDown);
    origin.setY(std::clamp(origin.y(), 0.0, std::max(0.0, h - 16)));
    placeBottomLeft(marker, QRectF(origin, QSizeF(16, 16)));
}

} // namespace

// ----- label and marker

WTKLabelAndMarkerRowView::WTKLabelAndMarkerRowView(const QRect &frame, qreal leftWidth, const QString &example,
                                                   bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), gap = leftGapWidth();
    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 24, leftWidth, 20));
    auto *field = new WTKARTextField(QRect(0, 0, int(W - leftWidth - 19), 20), this);
    placeBottomLeft(field, QRectF(leftWidth + gap, H - 20, W - leftWidth - 19, 20));
    field->setRowDelegate(this);
    m_marker = wtkMakeMarkerButton(this);
    placeBottomLeft(m_marker, QRectF(W - leftWidth - gap - 19, (H - 16) * 0.5, 16, 16));
    setLeftControl(label);
    setRightControl(field);
    field->setExampleString(example);
}

QLabel *WTKLabelAndMarkerRowView::label() const
{
    return static_cast<QLabel *>(leftControl());
}

WTKARTextField *WTKLabelAndMarkerRowView::valueField() const
{
    return static_cast<WTKARTextField *>(rightControl());
}

void WTKLabelAndMarkerRowView::lockTrackingRect()
{
    m_marker->lockTrackingRect();
}

void WTKLabelAndMarkerRowView::unlockTrackingRect()
{
    m_marker->unlockTrackingRect();
}

void WTKLabelAndMarkerRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    valueField()->setEditable(flag);
    setLabelColor(label(), flag ? QColor(Qt::black) : leftControlColor());
}

void WTKLabelAndMarkerRowView::setCanBeEdited(bool flag)
{
    WTKRowView::setCanBeEdited(flag);
    valueField()->setEditable(flag);
}

bool WTKLabelAndMarkerRowView::canBeHidden() const
{
    return valueField()->isEmpty();
}

void WTKLabelAndMarkerRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    valueField()->setMaxWidth(width - leftPartWidth() - leftGapWidth() - 5 - (m_marker->isHidden() ? 0 : 13));
    valueField()->sizeToFit();
}

void WTKLabelAndMarkerRowView::adjustFrameUsingRightControl()
{
    WTKARTextField *field = valueField();
    const qreal h = field ? field->height() + 4 : 4;
    setHeightKeepingTop(h, false);
    if (field)
        placeAboveBottom(field, 0);
    placeMarker(m_marker, field, h, false);
    askDetailsViewToLayOut();
}

// ----- subtitle and marker

WTKSubTitleAndMarkerRowView::WTKSubTitleAndMarkerRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    const qreal W = frame.width(), H = frame.height();
    auto *field = new WTKARSubTitleTextField(QRect(0, 0, int(W - 29), 22), this);
    placeBottomLeft(field, QRectF(5, H - 22, W - 29, 22));
    field->setRowDelegate(this);
    m_marker = wtkMakeMarkerButton(this);
    placeBottomLeft(m_marker, QRectF(W - 21, (H - 16) * 0.5, 16, 16));
    setRightControl(field);
}

WTKARTextField *WTKSubTitleAndMarkerRowView::subTitleField() const
{
    return static_cast<WTKARTextField *>(rightControl());
}

void WTKSubTitleAndMarkerRowView::setEdited(bool flag)
{
    wtkSetFieldEdited(subTitleField(), flag);
}

bool WTKSubTitleAndMarkerRowView::canBeHidden() const
{
    return subTitleField()->isEmpty();
}

void WTKSubTitleAndMarkerRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    subTitleField()->setMaxWidth(width - 29);
    subTitleField()->sizeToFit();
}

void WTKSubTitleAndMarkerRowView::adjustFrameUsingRightControl()
{
    WTKARTextField *field = subTitleField();
    const qreal h = field ? field->height() + 4 : 4;
    setHeightKeepingTop(h, false);
    if (field)
        placeAboveBottom(field, 0);
    placeMarker(m_marker, field, h, true);
    askDetailsViewToLayOut();
}
