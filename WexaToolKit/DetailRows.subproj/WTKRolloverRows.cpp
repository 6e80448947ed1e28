#include "WTKRolloverRows.h"

#include "WFKBezierPathAdditions.h"
#include "WTKARTextFieldVariants.h"
#include "WTKDetailRowSupport.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"

#include "WTKARNumericTextFields.h"

#include <QLabel>
#include <QPainter>

using namespace WTKDetailRows;
using WFKBezierPathAdditions::bezierPathWithRightRoundCorneredRect;
using WFKBezierPathAdditions::bezierPathWithRoundCorneredLessTopLeftCornessRect;

namespace {

// A painter in the row's bottom-left coordinates.
void flipPainter(QPainter &painter, const QWidget *row)
{
    painter.translate(0, row->height());
    painter.scale(1, -1);
}

QRectF bottomLeftFrame(const QWidget *control)
{
    return unflipped(control->geometry(), control->parentWidget()->height());
}

} // namespace

void wtkPaintGapStrips(QPainter &painter, const QRectF &b, qreal gap)
{
    const qreal half = int(gap * 0.5);
    painter.fillRect(QRectF(b.x() + b.width() + 1 + half, b.y() + 2, half + 1, b.height() - 2),
                     selectedTextBackgroundColor());
    painter.fillRect(QRectF(b.x() + b.width(), b.y() + 2, half, b.height() - 2), alternateSelectedControlColor());
}

// ----- plain row

WTKRolloverLabelRowView::WTKRolloverLabelRowView(const QRect &frame, qreal leftWidth, bool largeHeight,
                                                 QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), gap = leftGapWidth();
    auto *label = new WTKRolloverLabelButton(QRect(0, 0, int(leftWidth), 20), this);
    placeBottomLeft(label, QRectF(0, H - 20, leftWidth, 20));
    label->setRowDelegate(this);
    auto *value = new WTKRolloverValueButton(QRect(0, 0, int(W - leftWidth - gap - 3), 20), this);
    placeBottomLeft(value, QRectF(leftWidth + gap, H - 20, W - leftWidth - gap - 3, 20));
    value->setRowDelegate(this);
    setLeftControl(label);
    setRightControl(value);
    setExpanded(true);
}

WTKRolloverLabelButton *WTKRolloverLabelRowView::labelButton() const
{
    return static_cast<WTKRolloverLabelButton *>(leftControl());
}

WTKRolloverValueButton *WTKRolloverLabelRowView::valueButton() const
{
    return static_cast<WTKRolloverValueButton *>(rightControl());
}

void WTKRolloverLabelRowView::replaceValueButton(WTKRolloverValueButton *button)
{
    delete rightControl();
    button->setRowDelegate(this);
    button->show();
    setRightControl(button);
}

void WTKRolloverLabelRowView::setDrawBackground(bool flag)
{
    labelButton()->setDrawBackground(flag);
    valueButton()->setDrawBackground(flag);
    m_drawBackground = flag;
    update();
}

bool WTKRolloverLabelRowView::canBeHidden() const
{
    return !expanded() || valueButton()->title().isEmpty();
}

void WTKRolloverLabelRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    valueButton()->setMaxWidth(width - leftPartWidth() - 5);
    valueButton()->sizeToFit();
}

void WTKRolloverLabelRowView::paintEvent(QPaintEvent *)
{
    if (!m_drawBackground)
        return;
    QPainter painter(this);
    flipPainter(painter, this);
    wtkPaintGapStrips(painter, bottomLeftFrame(labelButton()), leftGapWidth());
}

// ----- auto-resizing row

WTKRolloverARLabelRowView::WTKRolloverARLabelRowView(const QRect &frame, qreal leftWidth, bool largeHeight,
                                                     QWidget *parent)
    : WTKRolloverLabelRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), gap = leftGapWidth();
    auto *value = new WTKRolloverARValueButton(QRect(0, 0, int(W - leftWidth - gap - 3), 20), this);
    placeBottomLeft(value, QRectF(leftWidth + gap, H - 20, W - leftWidth - gap - 3, 20));
    replaceValueButton(value);
}

void WTKRolloverARLabelRowView::adjustFrameUsingRightControl()
{
    setHeightKeepingTop(valueButton()->height() + 2);
}

void WTKRolloverARLabelRowView::paintEvent(QPaintEvent *event)
{
    if (m_drawBackground) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        flipPainter(painter, this);
        const QRectF v = bottomLeftFrame(valueButton());
        painter.fillRect(QRectF(v.x() - 2, 9, 9, v.height() - 9), selectedTextBackgroundColor());
        painter.setPen(Qt::NoPen);
        painter.setBrush(selectedTextBackgroundColor());
        painter.drawEllipse(QRectF(v.x() - 2, 2, 16, 16));
    }
    WTKRolloverLabelRowView::paintEvent(event);
}

// ----- editable row

WTKRolloverLabelEditableRowView::WTKRolloverLabelEditableRowView(const QRect &frame, qreal leftWidth,
                                                                 bool largeHeight, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    const qreal W = frame.width(), H = frame.height(), gap = leftGapWidth();
    auto *label = new WTKRolloverLabelButton(QRect(0, 0, int(leftWidth), 20), this);
    placeBottomLeft(label, QRectF(0, H - 19, leftWidth, 20));
    label->setRowDelegate(this);
    label->setEditableColorMode(false);
    auto *field = new WTKARActionTextField(QRect(0, 0, int(W - leftWidth), 20), this);
    placeBottomLeft(field, QRectF(leftWidth + gap, H - 18, W - leftWidth, 20));
    field->setRowDelegate(this);
    field->setEditable(false);
    setLeftControl(label);
    setRightControl(field);
    setExpanded(true);
}

WTKRolloverLabelButton *WTKRolloverLabelEditableRowView::labelButton() const
{
    return static_cast<WTKRolloverLabelButton *>(leftControl());
}

WTKARActionTextField *WTKRolloverLabelEditableRowView::valueField() const
{
    return static_cast<WTKARActionTextField *>(rightControl());
}

void WTKRolloverLabelEditableRowView::setDrawBackground(bool flag)
{
    labelButton()->setDrawBackground(flag);
    m_drawBackground = flag;
    update();
}

void WTKRolloverLabelEditableRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    m_isEdited = flag;
    valueField()->setEditable(flag);
    labelButton()->setEditableColorMode(flag);
    labelButton()->setTitle(labelButton()->title());
    if (flag) {
        m_drawBackground = false;
        labelButton()->setDrawBackground(false);
    }
    update();
}

bool WTKRolloverLabelEditableRowView::canBeHidden() const
{
    return !expanded() || valueField()->isEmpty();
}

void WTKRolloverLabelEditableRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    valueField()->setMaxWidth(width - leftPartWidth() - leftGapWidth() - 5);
    valueField()->sizeToFit();
}

void WTKRolloverLabelEditableRowView::adjustFrameUsingRightControl()
{
    WTKARTextField *field = valueField();
    const qreal h = field->height() + 4;
    setHeightKeepingTop(h, false);
    // The field keeps its place 2 points above the row's bottom.
    placeAboveBottom(field, 2);
    askDetailsViewToLayOut();
}

void WTKRolloverLabelEditableRowView::paintEvent(QPaintEvent *)
{
    if (!m_drawBackground)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    flipPainter(painter, this);
    const QRectF b = bottomLeftFrame(labelButton());
    const QRectF r = bottomLeftFrame(valueField());
    const qreal half = int(leftGapWidth() * 0.5);
    const qreal x0 = b.x() + b.width() + 1 + half;
    if (r.height() > 18) {
        painter.fillPath(bezierPathWithRoundCorneredLessTopLeftCornessRect(QRectF(x0, 0, r.width() + 6, r.height() + 3), 8),
                         selectedTextBackgroundColor());
    } else {
        painter.fillPath(bezierPathWithRightRoundCorneredRect(QRectF(x0, r.y() - 1, r.width() + 6, r.height() + 2), 8),
                         m_rightColor.isValid() ? m_rightColor : selectedTextBackgroundColor());
    }
    painter.fillRect(QRectF(b.x() + b.width(), b.y() + 2, half, b.height() - 2),
                     m_leftColor.isValid() ? m_leftColor : alternateSelectedControlColor());
}

// ----- section row

WTKSectionRowView::WTKSectionRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    const qreal W = frame.width(), H = frame.height();
    auto *button = new WTKRolloverLabelButton(QRect(0, 0, int(W - 10), 20), this);
    placeBottomLeft(button, QRectF(5, H - 23, W - 10, 20));
    button->setLabelMode(true);
    button->setRowDelegate(this);
    setRightControl(button);
}

WTKRolloverLabelButton *WTKSectionRowView::sectionButton() const
{
    return static_cast<WTKRolloverLabelButton *>(rightControl());
}

void WTKSectionRowView::setHiddenByOwner(bool flag)
{
    m_hiddenByOwner = flag;
    setHidden(flag);
    askDetailsViewToLayOut();
}

void WTKSectionRowView::setEnabled(bool flag)
{
    sectionButton()->setEnabled(flag);
}

void WTKSectionRowView::adjustFrameUsingRightControl()
{
    const int h = sectionButton()->height();
    if (h == height())
        return;
    setHeightKeepingTop(h);
}

// ----- roll-over date row

WTKRolloverLabelDateRowView::WTKRolloverLabelDateRowView(const QRect &frame, bool checkButton, qreal leftWidth,
                                                         bool largeHeight, QWidget *parent)
    : WTKLabelDateRowView(frame, checkButton, leftWidth, largeHeight, parent)
{
    // The base row has fitted its height to its fields already.
    const qreal W = frame.width(), H = height(), gap = leftGapWidth();
    m_built = false;
    delete leftControl();
    auto *label = new WTKRolloverLabelButton(QRect(0, 0, int(leftWidth), 20), this);
    placeBottomLeft(label, QRectF(0, H - 20, leftWidth, 20));
    label->setRowDelegate(this);
    label->setEditableColorMode(false);
    label->show();
    setLeftControl(label);
    for (QWidget *view : QList<QWidget *>{checkBoxButton(), dayField(), monthField(), yearField()}) {
        if (view)
            view->move(view->x(), view->y() - 3);
    }
    for (QObject *child : children()) {
        if (auto *separator = qobject_cast<QLabel *>(child))
            separator->move(separator->x(), separator->y() - 3);
    }
    auto *value = new WTKRolloverValueButton(QRect(0, 0, int(W - leftWidth - gap - 3), 20), this);
    placeBottomLeft(value, QRectF(leftWidth + gap, H - 20, W - leftWidth - gap - 3, 20));
    value->setRowDelegate(this);
    value->show();
    setRightControl(value);
    // The value button takes the marker's place.
    markerButton()->hide();
    if (checkBoxButton())
        checkBoxButton()->hide();
    hideComponents();
    setExpanded(true);
    m_built = true;
}

WTKRolloverLabelButton *WTKRolloverLabelDateRowView::labelButton() const
{
    return static_cast<WTKRolloverLabelButton *>(leftControl());
}

WTKRolloverValueButton *WTKRolloverLabelDateRowView::valueButton() const
{
    return static_cast<WTKRolloverValueButton *>(rightControl());
}

void WTKRolloverLabelDateRowView::setDrawBackground(bool flag)
{
    if ((checkBoxButton() && !checkBoxButton()->isHidden()) || !dayField()->isHidden())
        return;
    labelButton()->setDrawBackground(flag);
    valueButton()->setDrawBackground(flag);
    m_drawBackground = flag;
    update();
}

void WTKRolloverLabelDateRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    if (flag) {
        m_drawBackground = false;
        labelButton()->setDrawBackground(false);
        valueButton()->setDrawBackground(false);
        if (checkBoxButton())
            checkBoxButton()->show();
        if (!checkBoxButton() || checkBoxButton()->isChecked())
            showComponents();
        else
            hideComponents();
    } else {
        if (checkBoxButton())
            checkBoxButton()->hide();
        hideComponents();
    }
    for (WTKARUnitTextField *field : dateFieldsInOrder())
        field->setEditable(flag);
    labelButton()->setEditableColorMode(flag);
    labelButton()->setTitle(labelButton()->title());
    valueButton()->setHidden(flag);
    update();
}

void WTKRolloverLabelDateRowView::showComponents()
{
    // Read mode hides the check box: a bound date does not bring the fields
    // back then. A row without a check box shows them whenever asked.
    if (checkBoxButton() && checkBoxButton()->isHidden())
        return;
    WTKLabelDateRowView::showComponents();
}

void WTKRolloverLabelDateRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    valueButton()->setMaxWidth(width - leftPartWidth() - 8);
    valueButton()->sizeToFit();
}

void WTKRolloverLabelDateRowView::adjustFrameUsingRightControl()
{
    // The fields keep the row's size; the inspector places it again.
    if (m_built)
        askDetailsViewToLayOut();
}

void WTKRolloverLabelDateRowView::paintEvent(QPaintEvent *)
{
    if (!m_drawBackground)
        return;
    QPainter painter(this);
    flipPainter(painter, this);
    wtkPaintGapStrips(painter, bottomLeftFrame(labelButton()), leftGapWidth());
}
