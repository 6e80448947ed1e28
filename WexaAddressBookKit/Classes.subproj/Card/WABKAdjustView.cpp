#include "WABKAdjustView.h"

#include "WABKCardLogic.h"

#include <QEvent>

WABKAdjustView::WABKAdjustView(QWidget *parent)
    : QWidget(parent)
{
}

void WABKAdjustView::setDetailsView(QWidget *view)
{
    m_details = view;
    if (view)
        view->setParent(this);
    adjustSubviews();
}

void WABKAdjustView::setStatusView(QWidget *view)
{
    if (m_status)
        m_status->removeEventFilter(this);
    m_status = view;
    if (view) {
        // Reparented hidden: the strip shows itself when it has something
        // to show.
        view->setParent(this);
        view->installEventFilter(this);
    }
    adjustSubviews();
}

void WABKAdjustView::adjustSubviews()
{
    const bool stripShown = m_status && !m_status->isHidden();
    // The strip fills the band it is given.
    if (m_status) {
        m_status->setGeometry(0, height() - WABKCardLogic::kPresenceBand, width(), WABKCardLogic::kPresenceBand);
        m_status->raise();
    }
    if (m_details) {
        const QRect current(0, 0, width(), m_details->height());
        m_details->setGeometry(WABKCardLogic::adjustedDetailsFrame(current, size(), stripShown));
    }
    update();
}

void WABKAdjustView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adjustSubviews();
}

bool WABKAdjustView::eventFilter(QObject *watched, QEvent *event)
{
    // The strip showing or hiding itself re-lays the pane out.
    if (watched == m_status && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        adjustSubviews();
    return QWidget::eventFilter(watched, event);
}
