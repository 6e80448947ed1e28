#include "WTKRowView.h"

#include "WTKDetailsView.h"

#include <QLabel>
#include "platform/ui/Painting.h"

void WTKRowView::labelRightControl()
{
    auto *label = qobject_cast<QLabel *>(m_leftControl.data());
    if (label && m_rightControl)
        label->setBuddy(m_rightControl);
}

WTKRowView::WTKRowView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
}

WTKRowView::WTKRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent)
    : QWidget(parent)
    , m_leftPartWidth(leftWidth)
    , m_leftControlColor(platform::namedGray())
{
    Q_UNUSED(largeHeight);
    setGeometry(frame);
}

WTKRowView::~WTKRowView() = default;

void WTKRowView::setLeftPartWidth(qreal width)
{
    if (width > kUnlabelledLeftPartWidth)
        m_leftPartWidth = width;
}

WTKDetailsView *WTKRowView::detailsView() const
{
    return qobject_cast<WTKDetailsView *>(parentWidget());
}

void WTKRowView::setHeightKeepingTop(qreal height, bool relayout)
{
    // Qt frames grow downwards from their top edge, which is the edge kept.
    resize(width(), qRound(height));
    if (relayout)
        askDetailsViewToLayOut();
}

void WTKRowView::placeAboveBottom(QWidget *control, qreal distance)
{
    control->move(control->x(), qRound(height() - distance) - control->height());
}

void WTKRowView::askDetailsViewToLayOut()
{
    if (auto *inspector = detailsView())
        inspector->adjustSubviews();
}
