#include "WTKSectionEnhancedRowView.h"

#include <QCoreApplication>

#include "WTKDetailsView.h"
#include "WTKDetailRowSupport.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "platform/ui/ResponderChain.h"

#include <QEnterEvent>

using namespace WTKDetailRows;

WTKSectionEnhancedRowView::WTKSectionEnhancedRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    const qreal W = frame.width(), H = frame.height();
    auto *title = new WTKRolloverLabelButton(QRect(0, 0, int(W - 36), 16), this);
    placeBottomLeft(title, QRectF(0, H - 17, W - 36, 16));
    title->setLabelMode(true);
    title->setRowDelegate(this);
    connect(title, &QAbstractButton::clicked, this, &WTKSectionEnhancedRowView::leftButtonActivated);
    auto *add = new WTKRollOverButton(this);
    add->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Add"));
    placeBottomLeft(add, QRectF(W - 30, H - 17, 13, 13));
    add->setImage(image(QStringLiteral("QuickAddPic.tiff")));
    add->setAlternateImage(image(QStringLiteral("QuickAddPicD.tiff")));
    add->setRollOverImage(image(QStringLiteral("QuickAddPicH.tiff")));
    add->hide();
    connect(add, &QAbstractButton::clicked, this, &WTKSectionEnhancedRowView::addButtonActivated);
    setLeftControl(title);
    setRightControl(add);
    setExpanded(true);
    setMouseTracking(true);
}

WTKRolloverLabelButton *WTKSectionEnhancedRowView::titleButton() const
{
    return static_cast<WTKRolloverLabelButton *>(leftControl());
}

WTKRollOverButton *WTKSectionEnhancedRowView::addButton() const
{
    return static_cast<WTKRollOverButton *>(rightControl());
}

void WTKSectionEnhancedRowView::setExpanded(bool flag)
{
    WTKRowView::setExpanded(flag);
    if (titleButton())
        titleButton()->setChecked(flag);
}

void WTKSectionEnhancedRowView::hideAddButton()
{
    m_addButtonHidden = true;
    addButton()->hide();
}

void WTKSectionEnhancedRowView::showAddButton()
{
    m_addButtonHidden = false;
    // Only in edit mode, where the title is disabled.
    if (!titleButton()->isEnabled())
        addButton()->show();
}

void WTKSectionEnhancedRowView::leftButtonActivated()
{
    WTKSectionEnhancedRowDelegate *owner = delegate();
    if (expanded()) {
        if (owner)
            owner->collapseRowView();
        WTKRowView::setExpanded(false);
    } else {
        if (owner)
            owner->expandRowView();
        WTKRowView::setExpanded(true);
    }
    titleButton()->setChecked(expanded());
}

void WTKSectionEnhancedRowView::addButtonActivated()
{
    if (WTKSectionEnhancedRowDelegate *owner = delegate())
        owner->createRowViewFromRowView(this);
}

void WTKSectionEnhancedRowView::setEdited(bool flag)
{
    m_edited = flag;
    titleButton()->setEnabled(!flag);
    if (canBeEdited()) {
        if (m_mainTitleView)
            m_mainTitleView->setHidden(flag);
        addButton()->setVisible(flag && !m_addButtonHidden);
    } else {
        addButton()->hide();
    }
}

bool WTKSectionEnhancedRowView::canBeHidden() const
{
    const WTKSectionEnhancedRowDelegate *owner = delegate();
    return owner && owner->canBeHidden();
}

void WTKSectionEnhancedRowView::setMaxWidth(qreal width)
{
    // The add button keeps its distance to the right edge; the title keeps
    // its place and width.
    const int w = qRound(width);
    addButton()->move(addButton()->x() + w - this->width(), addButton()->y());
    resize(w, height());
}

void WTKSectionEnhancedRowView::adjustFrameUsingRightControl()
{
    askDetailsViewToLayOut();
}

void WTKSectionEnhancedRowView::updateHover(qreal x)
{
    const QRect title = titleButton()->geometry();
    const QRect add = addButton()->geometry();
    const bool over = (x >= title.left() && x <= title.right() + 1) || (x >= add.left() && x <= add.right() + 1);
    titleButton()->setDrawBackground(over);
    update();
}

void WTKSectionEnhancedRowView::enterEvent(QEnterEvent *event)
{
    updateHover(event->position().x());
    WTKRowView::enterEvent(event);
}

void WTKSectionEnhancedRowView::mouseMoveEvent(QMouseEvent *event)
{
    updateHover(event->position().x());
    WTKRowView::mouseMoveEvent(event);
}

void WTKSectionEnhancedRowView::leaveEvent(QEvent *event)
{
    titleButton()->setDrawBackground(false);
    update();
    WTKRowView::leaveEvent(event);
}
