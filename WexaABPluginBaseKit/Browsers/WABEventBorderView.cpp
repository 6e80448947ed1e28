#include "WABEventBorderView.h"

#include <QChildEvent>

#include <cmath>

WABEventBorderView::WABEventBorderView(QWidget *parent)
    : WTKBorderView(parent)
{
}

int WABEventBorderView::centredY(int ownHeight, int subviewHeight)
{
    return int(std::floor((ownHeight - subviewHeight) / 2.0));
}

void WABEventBorderView::centreFirstSubview()
{
    for (QObject *child : children()) {
        if (auto *subview = qobject_cast<QWidget *>(child); subview && !subview->isWindow()) {
            subview->move(subview->x(), centredY(height(), subview->height()));
            return;
        }
    }
}

void WABEventBorderView::resizeEvent(QResizeEvent *event)
{
    WTKBorderView::resizeEvent(event);
    centreFirstSubview();
}

void WABEventBorderView::childEvent(QChildEvent *event)
{
    WTKBorderView::childEvent(event);
    if (event->type() == QEvent::ChildPolished)
        centreFirstSubview();
}
