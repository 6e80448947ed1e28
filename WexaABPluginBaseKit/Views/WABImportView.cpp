#include "WABImportView.h"

#include "WABContainerLayout.h"

#include <QPainter>

WABImportView::WABImportView(QWidget *parent)
    : QWidget(parent)
{
}

void WABImportView::layoutViews()
{
    const QList<QWidget *> views = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const auto frames = WABContainerLayout::importFrames(size());
    if (!frames || views.size() < 2)
        return;
    views[0]->setGeometry(frames->bar);
    views[1]->setGeometry(frames->content);
}

void WABImportView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void WABImportView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    layoutViews();
}
