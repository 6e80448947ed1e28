#include "WTKFieldRows.h"

#include "WTKARTextFieldVariants.h"
#include "WTKDetailRowSupport.h"
#include "platform/foundation/Log.h"

#include <QLabel>
#include <QPainter>

using namespace WTKDetailRows;

void wtkSetFieldEdited(WTKARTextField *field, bool edited)
{
    field->setEditable(edited);
    if (!edited)
        field->setSelectable(!field->isEmpty());
}

// ----- title

WTKTitleRowView::WTKTitleRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    const qreal W = frame.width(), H = frame.height();
    m_readOnly = new QLabel(this);
    m_readOnly->setPixmap(QPixmap::fromImage(image(QStringLiteral("ReadOnly.tiff"))));
    placeBottomLeft(m_readOnly, QRectF(W - 26, H - 16, 16, 16));
    auto *field = new WTKARTitleTextField(QRect(0, 0, int(W - 36), 25), this);
    placeBottomLeft(field, QRectF(5, H - 25, W - 36, 25));
    field->setRowDelegate(this);
    setLeftControl(m_readOnly);
    setRightControl(field);
}

WTKARTextField *WTKTitleRowView::titleField() const
{
    return static_cast<WTKARTextField *>(rightControl());
}

void WTKTitleRowView::setEdited(bool flag)
{
    wtkSetFieldEdited(titleField(), flag);
}

void WTKTitleRowView::setMaxWidth(qreal width)
{
    static const bool debug = detailsDebugEnabled();
    if (debug)
        platform::log(QStringLiteral("TitleRow setMaxWidth %1").arg(width, 0, 'f', 6));
    resize(qRound(width), height());
    // The read-only picture keeps its distance to the right edge.
    m_readOnly->move(int(width - 26), m_readOnly->y());
    titleField()->setMaxWidth(width - 10 - (m_readOnly->isHidden() ? 0 : 26));
    titleField()->sizeToFit();
}

void WTKTitleRowView::adjustFrameUsingRightControl()
{
    WTKARTextField *field = titleField();
    const qreal h = field->height() + 4;
    setHeightKeepingTop(h, false);
    // Origin (x, 4) from the bottom.
    placeAboveBottom(field, 4);
    askDetailsViewToLayOut();
}

void WTKTitleRowView::paintEvent(QPaintEvent *)
{
    static const bool debug = detailsDebugEnabled();
    if (!debug)
        return;
    QPainter painter(this);
    painter.setPen(Qt::red);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ----- subtitle

WTKSubTitleRowView::WTKSubTitleRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    const qreal W = frame.width(), H = frame.height();
    auto *field = new WTKARSubTitleTextField(QRect(0, 0, int(W - 10), 22), this);
    m_fieldBottom = H - 22;
    placeBottomLeft(field, QRectF(5, m_fieldBottom, W - 10, 22));
    field->setRowDelegate(this);
    setRightControl(field);
}

WTKARTextField *WTKSubTitleRowView::subTitleField() const
{
    return static_cast<WTKARTextField *>(rightControl());
}

void WTKSubTitleRowView::setEdited(bool flag)
{
    wtkSetFieldEdited(subTitleField(), flag);
}

bool WTKSubTitleRowView::canBeHidden() const
{
    return subTitleField()->isEmpty();
}

void WTKSubTitleRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    subTitleField()->setMaxWidth(width - 10);
    subTitleField()->sizeToFit();
}

void WTKSubTitleRowView::adjustFrameUsingRightControl()
{
    // The 4 points to spare go above the field, which keeps its distance to
    // the row's bottom.
    setHeightKeepingTop(subTitleField()->height() + 4, false);
    placeAboveBottom(subTitleField(), m_fieldBottom);
    askDetailsViewToLayOut();
}

// ----- note

WTKNoteRowView::WTKNoteRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    const qreal W = frame.width(), H = frame.height();
    auto *field = new WTKARNoteTextField(QRect(0, 0, int(W - 10), 20), this);
    placeBottomLeft(field, QRectF(5, H - 20, W - 10, 20));
    field->setRowDelegate(this);
    setRightControl(field);
}

WTKARTextField *WTKNoteRowView::noteField() const
{
    return static_cast<WTKARTextField *>(rightControl());
}

void WTKNoteRowView::setEdited(bool flag)
{
    wtkSetFieldEdited(noteField(), flag);
}

void WTKNoteRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    noteField()->setMaxWidth(width - 10);
    noteField()->sizeToFit();
}

void WTKNoteRowView::adjustFrameUsingRightControl()
{
    setHeightKeepingTop(noteField()->height());
}
